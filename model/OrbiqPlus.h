#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The process-wide device model: every mode's mapping as a value tree plus the message tables
// the transfer sends, the chosen output port and the product the mapping is meant for.
class OrbiqPlus
{
public:
    // Created on first use; after deleteInstance() it is never created again and this returns null.
    static OrbiqPlus* getInstance();

    // Writes the settings file, then releases the model.
    static void deleteInstance();

    juce::ValueTree getCurrentMap() const;
    int getCurrentMode() const;   // a ControlMode value
    void setCurrentMode (int mode);
    void refreshProtocol();
    int getProtocol() const;

    void setProductId (int id);
    int getProductId() const;

    void setDeviceName (const juce::String& name);

    struct Impl;

private:
    OrbiqPlus();
    ~OrbiqPlus();

    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE (OrbiqPlus)
};
