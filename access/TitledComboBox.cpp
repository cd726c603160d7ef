/*
 * Gives the combo box an accessibility handler that reports the box's text as its value, its
 * tooltip as its help and its popup as the expanded or collapsed state. The press and show-menu
 * actions both open the popup. Nothing is cached: each query reads the box, which the handler, its
 * actions and its value object hold by reference, so the box must outlive them.
 */
#include "TitledComboBox.h"

namespace keyloom
{

namespace
{
    class Handler : public juce::AccessibilityHandler
    {
    public:
        explicit Handler (juce::ComboBox& boxToRead)
            : juce::AccessibilityHandler (boxToRead,
                                          juce::AccessibilityRole::comboBox,
                                          juce::AccessibilityActions()
                                              .addAction (juce::AccessibilityActionType::press, [&boxToRead]
                                                          { boxToRead.showPopup(); })
                                              .addAction (juce::AccessibilityActionType::showMenu, [&boxToRead]
                                                          { boxToRead.showPopup(); }),
                                          { std::make_unique<Value> (boxToRead) })
            , box (boxToRead)
        {
        }

        juce::AccessibleState getCurrentState() const override
        {
            // The base state is kept, focus included, and only the popup's part is added to it.
            auto state = juce::AccessibilityHandler::getCurrentState().withExpandable();
            return box.isPopupActive() ? state.withExpanded() : state.withCollapsed();
        }

        juce::String getHelp() const override { return box.getTooltip(); }

    private:
        struct Value : public juce::AccessibilityTextValueInterface
        {
            explicit Value (const juce::ComboBox& boxToRead)
                : box (boxToRead) {}

            // Read-only, so setValueAsString has nothing to do; a reader changes the selection
            // through the popup.
            bool isReadOnly() const override { return true; }
            juce::String getCurrentValueAsString() const override { return box.getText(); }
            void setValueAsString (const juce::String&) override {}

            const juce::ComboBox& box;
        };

        juce::ComboBox& box;
    };
} // namespace

std::unique_ptr<juce::AccessibilityHandler> TitledComboBox::createAccessibilityHandler() { return std::make_unique<Handler> (*this); }

} // namespace keyloom
