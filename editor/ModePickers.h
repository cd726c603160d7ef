#pragma once

#include "OrbiqPlus.h"
#include "TitledComboBox.h"

namespace keyloom
{

// The protocol picker of the user-defined mode: "1) MCP", "2) HUI".
class CtPtclComboBox : public TitledComboBox
{
public:
    explicit CtPtclComboBox (const OrbiqPlus& model);

    int selectedProtocol() const { return getSelectedItemIndex(); }
};

// The operating mode picker: "1) Mackie" ... "4) User Define", where the one user item stands for
// the user mode whose protocol was used last.
class CtModeComboBox : public TitledComboBox
{
public:
    explicit CtModeComboBox (const OrbiqPlus& model);

    ControlMode selectedMode() const;

    // The item of a mode (both user modes share the last), without notification.
    void showMode (ControlMode mode);

private:
    const OrbiqPlus& model;
};

} // namespace keyloom
