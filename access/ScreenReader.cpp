/*
 * Sends every report two ways: first to JUCE's accessibility side, then to the listeners
 * registered here. The two change reports go through the component's own handler, while an
 * announcement is only text and needs no component. Listeners are called even when the component
 * has no handler.
 */
#include "ScreenReader.h"

namespace keyloom
{

namespace ScreenReader
{
    namespace
    {
        juce::ListenerList<Listener>& listeners()
        {
            // Built on the first call, so the list exists however early a listener registers.
            static juce::ListenerList<Listener> list;
            return list;
        }

        // A component shown in no window has no handler yet; screen readers cannot see it then.
        void notify (juce::Component& component, juce::AccessibilityEvent event)
        {
            if (auto* handler = component.getAccessibilityHandler())
                handler->notifyAccessibilityEvent (event);
        }
    } // namespace

    void valueChanged (juce::Component& component)
    {
        notify (component, juce::AccessibilityEvent::valueChanged);
        listeners().call ([&component] (Listener& l)
                          { l.valueChanged (component); });
    }

    void titleChanged (juce::Component& component)
    {
        notify (component, juce::AccessibilityEvent::titleChanged);
        listeners().call ([&component] (Listener& l)
                          { l.titleChanged (component); });
    }

    void announce (const juce::String& text, juce::AccessibilityHandler::AnnouncementPriority priority)
    {
        juce::AccessibilityHandler::postAnnouncement (text, priority);
        listeners().call ([&text] (Listener& l)
                          { l.announced (text); });
    }

    // The list keeps bare pointers, so a listener must be removed before it is destroyed.
    void addListener (Listener& listener) { listeners().add (&listener); }
    void removeListener (Listener& listener) { listeners().remove (&listener); }
} // namespace ScreenReader

} // namespace keyloom
