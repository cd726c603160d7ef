/*
 * Runs the editor's main view: it lays out the surface, the message boxes and the command buttons,
 * and turns clicks, picks and keys into calls on the model, the document and the connection. A
 * change goes to the model first; stabilize_controls() then binds the values and shows the current
 * mode, so the screen follows the model. Undo and redo skip the binding. Input that arrives while
 * a prompt is open is dropped or taken back. The nested traverser sets the Tab order, in which the
 * whole surface counts as one stop.
 */
#include "ContentComponent.h"

#include "AboutComponent.h"
#include "BoundValues.h"
#include "ChooserDialog.h"
#include "FirmwareUpgradeComponent.h"
#include "MapTree.h"
#include "ProductCatalogue.h"
#include "ScreenReader.h"
#include "SurfaceGeometry.h"

namespace keyloom
{

namespace
{
    constexpr juce::uint32 viewColour = 0xffeeeeee;
    constexpr juce::uint32 panelColour = 0xffc8c8c8;
    constexpr juce::uint32 panelOutline = 0xffbbbbbb;
    constexpr juce::uint32 hintColour = 0xdfffffff;

    // Taller than the default view of 576, so there the lowest 24 rows of the picture fall below
    // the edge.
    const juce::Rectangle<int> backgroundArea { 0, 0, 1000, 600 };

    constexpr int masterWidth = 1000;
    const int extenderWidth = SurfaceGeometry::mixerArea.getWidth(); // the extender shows only the strips
    constexpr int viewHeight = 576;

    // Ctrl+Z undoes a step of the history; Ctrl+Shift+Z and Ctrl+Y redo one.
    const juce::KeyPress undoKey { 'z', juce::ModifierKeys::ctrlModifier, 0 };
    // The text character 0 matches whatever character the system reports, while modifiers must
    // match exactly, so Ctrl+Shift+Z is not taken for undo.
    const juce::KeyPress redoKeys[] { { 'z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0 },
                                      { 'y', juce::ModifierKeys::ctrlModifier, 0 } };

    // The point is the middle of the hint's left edge: at y = 50 the box runs from 40 to 60.
    void drawHint (juce::Graphics& g, juce::Point<float> at, float width, const juce::String& text)
    {
        juce::Rectangle<float> box (at.x, at.y - 10.0f, width, 20.0f);
        g.setColour (juce::Colour (hintColour));
        g.fillRoundedRectangle (box, 5.0f);
        g.setColour (juce::Colours::black);
        g.drawText (text, box.toNearestIntEdges().withWidth ((int) width), juce::Justification::centred, true);
    }

    std::optional<SurfaceSelection::Move> moveOf (const juce::KeyPress& key)
    {
        using Move = SurfaceSelection::Move;

        // Arrows with a modifier held are not moves, which leaves such combinations to other
        // handlers.
        if (key.getModifiers().isAnyModifierKeyDown())
            return std::nullopt;

        const std::pair<int, Move> moves[] = {
            { juce::KeyPress::leftKey, Move::left },
            { juce::KeyPress::rightKey, Move::right },
            { juce::KeyPress::upKey, Move::up },
            { juce::KeyPress::downKey, Move::down },
        };

        for (const auto& [code, move] : moves)
            if (key.getKeyCode() == code)
                return move;

        return std::nullopt;
    }
} // namespace

//==============================================================================
class ContentComponent::RegionTraverser : public juce::ComponentTraverser
{
public:
    // Keeps a reference to the view and no list of its own; the stops are worked out afresh for
    // each question, so they fit what is shown and enabled at that moment.
    explicit RegionTraverser (ContentComponent& viewToTraverse)
        : view (viewToTraverse) {}

    juce::Component* getDefaultComponent (juce::Component*) override { return &view.surface.entryControl(); }
    juce::Component* getNextComponent (juce::Component* current) override { return step (current, 1); }
    juce::Component* getPreviousComponent (juce::Component* current) override { return step (current, -1); }
    std::vector<juce::Component*> getAllComponents (juce::Component*) override { return stops(); }

private:
    // The surface first, as it stands above the rest; the boxes and buttons in rows, each row left
    // to right, as they are laid out.
    std::vector<juce::Component*> stops() const
    {
        std::vector<juce::Component*> below;

        // A message box is empty until a control is selected, and then nothing to stop at.
        for (auto* box : view.panel.getBoxes())
            if (box->getNumItems() > 0)
                below.push_back (box);

        for (auto* button : view.commandButtons())
            below.push_back (button);

        // Hidden or disabled components are left out, such as the Send Data button while a mapping
        // goes out; focus could not rest on them.
        below.erase (std::remove_if (below.begin(), below.end(), [] (juce::Component* c)
                                     { return ! c->isVisible() || ! c->isEnabled() || ! c->getWantsKeyboardFocus(); }),
                     below.end());

        // Positions are compared in the view's coordinates, as components with different parents
        // have bounds that cannot be compared directly.
        const auto place = [this] (juce::Component* c)
        { return view.getLocalArea (c, c->getLocalBounds()).getPosition(); };
        // Components share a row only if their tops are exactly equal; one placed a pixel lower
        // would come after the whole row.
        std::stable_sort (below.begin(), below.end(), [&place] (juce::Component* a, juce::Component* b)
                          { return place (a).y != place (b).y ? place (a).y < place (b).y : place (a).x < place (b).x; });

        // Added after the sort so that it stays in front. It also keeps the list from being empty,
        // which step() relies on for front(), back() and the division by size.
        below.insert (below.begin(), &view.surface.entryControl());
        return below;
    }

    juce::Component* step (juce::Component* current, int direction) const
    {
        const auto all = stops();
        const auto size = (int) all.size();
        // Any mappable button in the view counts as stop 0, not just the entry control, so Tab
        // leaves the surface in one step wherever the focus is on it.
        const auto onSurface = dynamic_cast<MappableButton*> (current) != nullptr && view.isParentOf (current);
        const auto found = std::find (all.begin(), all.end(), current);
        const auto at = onSurface ? 0 : (found != all.end() ? (int) (found - all.begin()) : -1);

        // From a component that is no stop, going forward starts at the first stop and going back
        // at the last.
        if (at < 0)
            return direction > 0 ? all.front() : all.back();

        // Adding size keeps the index from going negative: with 4 stops, one step back from 0
        // gives (0 - 1 + 4) % 4 = 3, so the order wraps around.
        return all[(size_t) ((at + direction + size) % size)];
    }

    ContentComponent& view;
};

ContentComponent::PictureButton::PictureButton (std::function<void()> pressed)
    : press (std::move (pressed))
{
    // Mouse events pass through to the view, whose mouseDown() and mouseMove() test the picture
    // areas themselves.
    setInterceptsMouseClicks (false, false);
}

// Gives screen readers a button to press in place of a picture; the press action runs the same
// function that a click on the picture leads to in the view.
std::unique_ptr<juce::AccessibilityHandler> ContentComponent::PictureButton::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this,
                                                         juce::AccessibilityRole::button,
                                                         juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [this]
                                                                                                 { press(); }));
}

const juce::Rectangle<int> ContentComponent::logoArea = SurfaceGeometry::logoArea;
const juce::Rectangle<int> ContentComponent::namePlateArea = SurfaceGeometry::plateArea;

ContentComponent::ContentComponent (OrbiqPlus& modelToEdit, MidiPorts& ports)
    : model (modelToEdit)
    , state (modelToEdit.getEditorState())
    , tooltipWindow (nullptr, 0)
    , surface (modelToEdit)
    , panel (modelToEdit, surface)
    , namePlate ([this]
                 { showExtender (! state.extenderSelected); })
    , logo ([this]
            { showAbout(); })
    , activity (surface, overlay, [this] (MappableButton& control)
                { selectControl (control); })
    , connection (modelToEdit, gate, *this, ports)
{
    openUpgradeWizard = [this] (int product)
    { runWizardDialogModal (product, this, true, true); };

    // The flag comes with the model's editor state and may arrive set. Left so, the first paint
    // would draw the hint with no mouse movement behind it.
    state.namePlateHovered = false;

    addAndMakeVisible (surface.getMixerSection());
    addAndMakeVisible (surface.getControlSection());
    addAndMakeVisible (panel);

    for (auto* box : panel.getBoxes())
        box->addListener (this);

    for (auto* button : commandButtons())
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    for (auto* button : surface.getButtons())
        button->addListener (this);

    // Added after the sections and the panel, so that the glow and the focus ring are drawn on top
    // of them.
    addAndMakeVisible (overlay);
    addAndMakeVisible (focusRing);

    logo.setTitle ("About Keyloom");
    logo.setDescription ("Opens the about box (F1)");
    namePlate.setDescription ("Switches between the Vantor and Surel layouts (X and M)");

    for (auto* picture : { &logo, &namePlate })
        addAndMakeVisible (*picture);

    document.showLoaded = [this]
    {
        panel.getModeBox().showMode (modeOfMap (model.getCurrentMap()));
        stabilize_controls();
    };

    // The buttons that would touch the port are disabled while a mapping goes out.
    connection.onSendingChanged = [this] (bool sending)
    {
        // Disabling them also takes them out of the Tab order, as stops() skips disabled
        // components.
        for (auto* button : { &sendButton, &connectButton, &upgradeButton })
            button->setEnabled (! sending);
    };

    connection.getUnitFollower().onHeard = [this] (const std::vector<UnitFollower::Heard>& heard)
    { activity.heard (heard); };

    // The window's keyboard focus comes here, so X, M, R and F1 work before any control is clicked.
    setWantsKeyboardFocus (true);
    // Makes the view the container whose own traverser decides where Tab goes next.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);

    // The protocol is refreshed before the values are bound, the same order as after a protocol
    // pick. showExtender() comes last, as it sets the size and so lays out the children added
    // above.
    model.refreshProtocol();
    stabilize_controls();
    showExtender (state.extenderSelected);
}

ContentComponent::~ContentComponent()
{
    // A focused control that goes with its section would hand the focus to the view, whose Tab
    // order asks the sections already gone.
    giveAwayKeyboardFocus();

    for (auto* button : surface.getButtons())
        button->removeListener (this);
}

//==============================================================================
void ContentComponent::stabilize_controls()
{
    // Binding can change the model, so it comes before the display is refreshed. Callers that must
    // leave the model as it is call showCurrentMode() alone.
    applyBoundValues (model);
    showCurrentMode();
}

void ContentComponent::showCurrentMode()
{
    panel.showMode();
    surface.bindControls();

    // The boxes describe the selected control, so they are filled again for the new mode; with
    // nothing selected this step is skipped.
    if (auto* selected = surface.selected())
        panel.refreshBoxes (*selected);
}

void ContentComponent::showExtender (bool extender)
{
    state.extenderSelected = extender;
    surface.getControlSection().setVisible (! extender);
    // The first call finds a height of 0 and uses 576; later calls change the width and keep the
    // height the view has by then.
    setSize (extender ? extenderWidth : masterWidth, getHeight() > 0 ? getHeight() : viewHeight);

    namePlate.setTitle (productDisplayName (extender ? surelProduct : vantorProduct) + " name plate");
    ScreenReader::titleChanged (namePlate);

    // The strips' controls name the unit shown.
    for (auto* button : surface.getButtons())
        button->refreshText();
}

void ContentComponent::announceMode()
{
    const auto mode = model.getCurrentMode();
    // Just the user modes name a protocol. The text is cut after its first ") ", so an entry
    // reading "(a) bcd" is spoken as "bcd".
    const auto protocol = isUserMode (mode) ? ", " + panel.getProtocolBox().getText().fromFirstOccurrenceOf (") ", false, false) : juce::String();
    ScreenReader::announce ("Mode " + displayName (mode) + protocol);
}

void ContentComponent::showAbout()
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "About Keyloom";
    // The dialog takes ownership of the component and deletes it when it goes.
    options.content.setOwned (new AboutComponent());
    options.componentToCentreAround = nullptr;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    // Returns at once while the dialog stays open, so what has to follow the closing is attached
    // as a callback below.
    auto* dialog = options.launchAsync();
    passFocusToContent (*dialog);

    // The view may be destroyed before the dialog closes; the safe pointer then turns null and the
    // callback does nothing.
    juce::Component::SafePointer<ContentComponent> view (this);
    const auto closed = [view] (int)
    {
        if (view != nullptr)
            view->gate.takeFocusBack();
    };
    juce::ModalComponentManager::getInstance()->attachCallback (dialog, juce::ModalCallbackFunction::create (closed));
}

// The boxes follow what select() returns, not the clicked control itself.
void ContentComponent::selectControl (MappableButton& clicked) { panel.refreshBoxes (surface.select (clicked)); }

void ContentComponent::askToQuit (std::function<void()> quit)
{
    // Two waits in a row: the document's question about quitting is asked from the connection's
    // callback, and the quit function is handed on to it. Both lambdas hold copies, as this method
    // may have returned by then.
    connection.afterSending ([this, quit]
                             { document.askToQuit (quit); });
}

//==============================================================================
void ContentComponent::buttonClicked (juce::Button* button)
{
    // Checked before anything is dispatched, so neither a command nor a selection can start while
    // a prompt is open.
    if (isShowingPrompt())
        return;

    if (button == &connectButton)
        connection.connect();
    else if (button == &sendButton)
        connection.send();
    else if (button == &saveButton)
        document.save();
    else if (button == &loadButton)
        document.load();
    else if (button == &upgradeButton)
    {
        openUpgradeWizard (model.getProductId());
        gate.takeFocusBack();
    }
    else if (auto* control = dynamic_cast<MappableButton*> (button))
        selectControl (*control);
}

void ContentComponent::comboBoxChanged (juce::ComboBox* box)
{
    auto& modeBox = panel.getModeBox();
    auto& protocolBox = panel.getProtocolBox();

    // A pick made while a prompt is open is taken back.
    if (isShowingPrompt())
    {
        // The model has not been touched yet, so showing its mode again is enough to undo the pick
        // on screen.
        modeBox.showMode (model.getCurrentMode());
        showCurrentMode();
        return;
    }

    if (box == &protocolBox)
    {
        // The protocol is part of the mode: entry 0 selects UserMcp, the other choice UserHui. The
        // mode must be set before the refresh and the binding, which work on the model's current
        // state.
        model.setCurrentMode (protocolBox.selectedProtocol() == 0 ? ControlMode::UserMcp : ControlMode::UserHui);
        model.refreshProtocol();
        stabilize_controls();
        announceMode();
        return;
    }

    if (box == &modeBox)
    {
        model.setCurrentMode (modeBox.selectedMode());
        stabilize_controls();
        announceMode();
        return;
    }

    // What remains are the message boxes, whose pick applies to the selected control; with none
    // selected the pick has no target and is ignored.
    if (auto* control = surface.selected())
        panel.applyPick (*box, *control);
}

// The model has made the step's mode current; the view follows it to the control the step
// changed, in the jog layer that control belongs to.
void ContentComponent::showRevisitedStep (const std::optional<OrbiqPlus::StepPlace>& place)
{
    if (! place.has_value())
        return;

    // The mode box and the jog layer are set before the display is refreshed, and the control is
    // selected last, so that the boxes are filled for the right mode and layer.
    panel.getModeBox().showMode (place->mode);
    surface.showJogLayerOf (place->controlId);

    // The model is exactly as it was at that point; binding values now would change it.
    showCurrentMode();

    // A step whose control id has no button leaves the selection as it was.
    if (auto* changed = surface.buttonOf (place->controlId))
        selectControl (*changed);
}

void ContentComponent::switchLearn()
{
    if (isLearning())
    {
        setLearning (false);
        return;
    }

    // Learn depends on hearing the unit, so it is switched on only after this succeeds; on failure
    // the user is told why and learn stays off.
    if (const auto hearing = connection.hearUnit(); hearing.failed())
    {
        gate.tell (juce::MessageBoxIconType::WarningIcon, "Learn", hearing.getErrorMessage());
        return;
    }

    setLearning (true);
}

//==============================================================================
void ContentComponent::mouseMove (const juce::MouseEvent& event)
{
    // Kept as floating point for paint(), which places the hint at the pointer.
    lastMousePosition = event.position;
    state.namePlateHovered = namePlateArea.contains (event.getPosition());
    logoHovered = logoArea.contains (event.getPosition());
    // The whole view is repainted because the hint moves with the pointer, and its old place has
    // to be redrawn as well.
    repaint();
}

void ContentComponent::mouseExit (const juce::MouseEvent&)
{
    state.namePlateHovered = false;
    logoHovered = false;
    repaint();
}

void ContentComponent::mouseDown (const juce::MouseEvent& event)
{
    if (namePlateArea.contains (event.getPosition()))
    {
        showExtender (! state.extenderSelected);
        repaint();
    }
    else if (logoArea.contains (event.getPosition()))
    {
        // Cleared before the dialog opens, so that the hint does not stay painted behind it.
        logoHovered = false;
        repaint();
        showAbout();
    }
}

void ContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (viewColour));

    const auto body = SurfaceGeometry::bodyArea (getWidth()).toFloat();
    g.setColour (juce::Colour (panelColour));
    g.fillRoundedRectangle (body, 15.0f);
    g.setColour (juce::Colour (panelOutline));
    g.drawRoundedRectangle (body, 15.0f, 2.0f);

    // The pictures are drawn for the physical pixels they land on, so each fills its area pixel
    // for pixel at any scale.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto extender = state.extenderSelected;
    g.drawImage (pictures.background (extender, scale), backgroundArea.toFloat());
    g.drawImage (pictures.logo (scale), logoArea.toFloat());
    g.drawImage (pictures.namePlate (extender, scale), namePlateArea.toFloat());

    // Drawn after the pictures so that it lies over them.
    if (state.namePlateHovered)
        drawHint (g, lastMousePosition, 185.0f, "Vantor <=> Surel");
    else if (logoHovered)
        drawHint (g, lastMousePosition, 51.8f, "About..");
}

std::unique_ptr<juce::ComponentTraverser> ContentComponent::createKeyboardFocusTraverser() { return std::make_unique<RegionTraverser> (*this); }

bool ContentComponent::moveOnSurface (const juce::KeyPress& key)
{
    const auto move = moveOf (key);
    // Null when nothing has the focus or when it is on something else, such as a message box,
    // which then keeps its arrow keys.
    auto* focused = dynamic_cast<MappableButton*> (juce::Component::getCurrentlyFocusedComponent());

    if (! move.has_value() || focused == nullptr || ! isParentOf (focused))
        return false;

    // At the edge of the surface there is no neighbour and the focus stays, yet the key still
    // counts as used, so it does not go on to another handler.
    if (auto* next = surface.neighbour (*focused, *move))
        surface.focus (*next);

    return true;
}

bool ContentComponent::keyPressed (const juce::KeyPress& key)
{
    // Reports the key as used, so that neither this view nor its window acts on it while a prompt
    // is open.
    if (isShowingPrompt())
        return true;

    if (moveOnSurface (key))
        return true;

    // Tested before the letters below, as the switch looks at the key code without its modifiers.
    if (key == undoKey || std::find (std::begin (redoKeys), std::end (redoKeys), key) != std::end (redoKeys))
    {
        // Both calls return the place of the step they went to, or nothing when there was none, in
        // which case the view stays as it is.
        showRevisitedStep (key == undoKey ? model.undo() : model.redo());
        return true;
    }

    // Escape ends learn first; only with learn off does it reach the window, which quits.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && endLearn())
        return true;

    // Upper case folds both forms of a letter into one label, so x and X do the same.
    switch (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode()))
    {
        case 'X':
            showExtender (true);
            repaint();
            break;
        case 'M':
            showExtender (false);
            repaint();
            break;
        case 'R':
        {
            // Lives until the end of the case, so the reset and the changes made by binding fall
            // within the same step. The braces are needed because later case labels may not jump
            // over its initialisation.
            const OrbiqPlus::ScopedStep step (model, 0);
            model.resetMap (model.getCurrentMap());
            stabilize_controls();
            break;
        }
        case 'L':
            switchLearn();
            // Returns here so that the key is reported as used, unlike the cases that break and go
            // on to the base class.
            return true;
        default:
            // F1 is no character, so its raw key code is compared instead of the upper-cased one.
            if (key.getKeyCode() == juce::KeyPress::F1Key)
                showAbout();
            break;
    }

    // The base class reports the key as unused, so X, M, R and F1 are passed on to the parent even
    // after they have been acted on here.
    return juce::Component::keyPressed (key);
}

void ContentComponent::resized()
{
    // The boxes and a row of buttons, measured from the bottom edge.
    const struct
    {
        juce::Component* component;
        int x, fromBottom, width, height;
    } places[] = {
        { &panel, 50, 113, 614, 76 },
        { &upgradeButton, 47, 30, 94, 23 },
        { &connectButton, 325, 30, 94, 23 },
        { &sendButton, 431, 30, 94, 23 },
        { &loadButton, 537, 30, 94, 23 },
        { &saveButton, 643, 30, 94, 23 },
    };

    // At a height of 576 the panel runs from 576 - 113 = 463 to 539 and the buttons from 546 to
    // 569; a taller view moves them down together.
    for (const auto& place : places)
        place.component->setBounds (place.x, getHeight() - place.fromBottom, place.width, place.height);

    surface.getMixerSection().setBounds (SurfaceGeometry::mixerArea);
    surface.getControlSection().setBounds (juce::Rectangle<int> (450, getHeight()).withPosition (SurfaceGeometry::controlSectionOrigin));
    // Both cover the whole view, so areas given in the view's coordinates hold for them unchanged.
    overlay.setBounds (getLocalBounds());
    focusRing.setBounds (getLocalBounds());
    logo.setBounds (logoArea);
    namePlate.setBounds (namePlateArea);
}

} // namespace keyloom
