#include "ContentComponent.h"

#include "AboutComponent.h"
#include "BoundValues.h"
#include "ChooserDialog.h"
#include "DeviceSelectComponent.h"
#include "FirmwareUpgradeComponent.h"
#include "MapTree.h"
#include "MidiPorts.h"
#include "ProductCatalogue.h"
#include "SurfaceGeometry.h"
#include "TransferSender.h"

#include <utility>

namespace
{
constexpr juce::uint32 viewColour = 0xffeeeeee;
constexpr juce::uint32 panelColour = 0xffc8c8c8;
constexpr juce::uint32 panelOutline = 0xffbbbbbb;
constexpr juce::uint32 hintColour = 0xdfffffff;

const juce::Rectangle<int> backgroundArea { 0, 0, 1000, 600 };

constexpr int masterWidth = 1000;
const int extenderWidth = SurfaceGeometry::mixerArea.getWidth(); // the extender shows only the strips
constexpr int viewHeight = 576;

void showLabel (juce::Component& parent, juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    label.setJustificationType (juce::Justification::centred);
    parent.addAndMakeVisible (label);
}

// Ctrl+Z undoes a step of the history; Ctrl+Shift+Z and Ctrl+Y redo one.
const juce::KeyPress undoKey { 'z', juce::ModifierKeys::ctrlModifier, 0 };
const juce::KeyPress redoKeys[] { { 'z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0 },
                                  { 'y', juce::ModifierKeys::ctrlModifier, 0 } };

// The jog layer whose jog wheel a control id stands for, if it is one of the jog ids.
std::optional<int> jogLayerOf (int id)
{
    for (int layer = 0; layer < jogLayerCount; ++layer)
        for (int direction = 0; direction < 2; ++direction)
            if (jogIdAt (layer, direction) == id)
                return layer;

    return std::nullopt;
}

void drawHint (juce::Graphics& g, juce::Point<float> at, float width, const juce::String& text)
{
    juce::Rectangle<float> box (at.x, at.y - 10.0f, width, 20.0f);
    g.setColour (juce::Colour (hintColour));
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (juce::Colours::black);
    g.drawText (text, box.toNearestIntEdges().withWidth ((int) width), juce::Justification::centred, true);
}
} // namespace

const juce::Rectangle<int> ContentComponent::logoArea = SurfaceGeometry::logoArea;
const juce::Rectangle<int> ContentComponent::namePlateArea = SurfaceGeometry::plateArea;

ContentComponent::ContentComponent (OrbiqPlus& modelToEdit)
    : model (modelToEdit)
    , state (modelToEdit.getEditorState())
    , tooltipWindow (nullptr, 0)
    , modeBox (modelToEdit)
    , protocolBox (modelToEdit)
    , mixerSection (modelToEdit)
    , controlSection (modelToEdit)
    , unitFollower (modelToEdit)
{
    openUpgradeWizard = [this] (int product)
    { corvane::runWizardDialogModal (product, this, true, true); };

    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    lastFolder = documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    handedOverPoll.tick = [this]
    { openWhenFree(); };

    state.namePlateHovered = false;
    state.jogLayer = 0;
    state.jogDirection = 0;

    addAndMakeVisible (mixerSection);
    addAndMakeVisible (controlSection);

    // The message editor's labels get the current mode's texts from stabilize_controls.
    showLabel (*this, protocolLabel, "Control Protocol");
    addAndMakeVisible (protocolBox);
    showLabel (*this, modeLabel, "Control Mode");
    addAndMakeVisible (modeBox);
    showLabel (*this, messageLabel, {});
    showLabel (*this, channelLabel, {});
    showLabel (*this, typeLabel, {});
    showLabel (*this, rotationLabel, "Rotation Pattern");
    rotationLabel.setVisible (false);

    for (auto* box : { &messageBox, &channelBox, &typeBox, &rotationBox })
    {
        addAndMakeVisible (*box);
        box->setWantsKeyboardFocus (false);
    }

    rotationBox.setVisible (false);

    for (auto* box : std::initializer_list<juce::ComboBox*> { &protocolBox, &modeBox, &messageBox, &channelBox, &typeBox, &rotationBox })
        box->addListener (this);

    for (auto* button : { &saveButton, &loadButton, &sendButton, &upgradeButton, &connectButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    forEachSurfaceChild ([this] (juce::Component& child)
                         {
                             if (auto* button = dynamic_cast<juce::Button*> (&child))
                                 button->addListener (this); });

    addAndMakeVisible (overlay);
    unitFollower.onHeard = [this] (const std::vector<UnitFollower::Heard>& heard)
    { unitHeard (heard); };

    // The window's keyboard focus comes here, so X, M, R and F1 work before any control is clicked.
    setWantsKeyboardFocus (true);

    model.refreshProtocol();
    stabilize_controls();
    showExtender (state.extenderSelected);
}

ContentComponent::~ContentComponent()
{
    forEachSurfaceChild ([this] (juce::Component& child)
                         {
                             if (auto* button = dynamic_cast<juce::Button*> (&child))
                                 button->removeListener (this); });
}

template <typename Visit>
void ContentComponent::forEachSurfaceChild (Visit visit) const
{
    auto count = juce::jmax (mixerSection.getNumChildComponents(), controlSection.getNumChildComponents());

    for (int i = 0; i < count; ++i)
        for (const juce::Component* section : { static_cast<const juce::Component*> (&mixerSection), static_cast<const juce::Component*> (&controlSection) })
            if (auto* child = section->getChildComponent (i))
                visit (*child);
}

//==============================================================================
void ContentComponent::stabilize_controls()
{
    applyBoundValues (model);
    showCurrentMode();
}

void ContentComponent::showCurrentMode()
{
    auto mode = model.getCurrentMode();

    protocolBox.setEnabled (isUserMode (mode));
    typeLabel.setText (isMcpMode (mode) ? "Msg Type" : "Value1", juce::dontSendNotification);
    channelLabel.setText (isMcpMode (mode) ? "Channel" : "Value2", juce::dontSendNotification);
    messageLabel.setText (mode == ControlMode::Mackie || mode == ControlMode::UserMcp ? "Message" : "Function", juce::dontSendNotification);
    protocolBox.setSelectedId (model.getProtocol() + 1, juce::dontSendNotification);

    mixerSection.bindControls();
    controlSection.bindControls();

    if (auto* selected = selectedControl())
        refreshBoxes (*selected);
}

MappableButton* ContentComponent::selectedControl() const
{
    MappableButton* selected = nullptr;

    forEachSurfaceChild ([&selected] (juce::Component& child)
                         {
                             auto* button = dynamic_cast<MappableButton*> (&child);

                             if (selected == nullptr && button != nullptr && button->getToggleState())
                                 selected = button; });

    return selected;
}

void ContentComponent::clearSelection()
{
    forEachSurfaceChild ([] (juce::Component& child)
                         {
                             if (auto* button = dynamic_cast<MappableButton*> (&child))
                                 button->setToggleState (false, juce::dontSendNotification); });
}

void ContentComponent::showExtender (bool extender)
{
    state.extenderSelected = extender;
    controlSection.setVisible (! extender);
    setSize (extender ? extenderWidth : masterWidth, getHeight() > 0 ? getHeight() : viewHeight);
}

void ContentComponent::showAbout()
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "About Keyloom";
    options.content.setOwned (new AboutComponent());
    options.componentToCentreAround = nullptr;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    juce::Component::SafePointer<ContentComponent> view (this);
    juce::ModalComponentManager::getInstance()->attachCallback (options.launchAsync(), juce::ModalCallbackFunction::create ([view] (int)
                                                                                                                            {
                                                                                                                              if (view != nullptr)
                                                                                                                                  view->takeFocusBack(); }));
}

//==============================================================================
void ContentComponent::selectControl (MappableButton& clicked)
{
    clearSelection();
    auto id = clicked.getControlId();
    MappableButton* shown = &clicked;

    if (id == 75 || id == 76)
    {
        auto layer = id - 74;
        state.jogLayer = layer == state.jogLayer ? 0 : layer;
        showLayerButton();
        updateJogPair();
        shown = controlSection.jogPair[(size_t) state.jogDirection];
    }
    else if ((id >= 73 && id <= 74) || (id >= 86 && id <= 89))
    {
        state.jogDirection = (id == 73 || id == 86 || id == 88) ? 0 : 1;
        updateJogPair();
        showLayerButton();
        shown = controlSection.jogPair[(size_t) state.jogDirection];
    }
    else
    {
        clicked.setToggleState (true, juce::dontSendNotification);
        clicked.grabKeyboardFocus();
    }

    refreshBoxes (*shown);
}

void ContentComponent::showLayerButton()
{
    if (state.jogLayer == 1 || state.jogLayer == 2)
        controlSection.layerButtons[(size_t) state.jogLayer - 1]->setToggleState (true, juce::dontSendNotification);
}

// The jog halves' "value" is not rewritten here: applyBoundValues keeps every jog id's value in
// line, and writing a layer's message into 73 and 74 would change what a saved file holds for
// the jog wheel.
void ContentComponent::updateJogPair()
{
    controlSection.bindJogPair();

    auto* shown = controlSection.jogPair[(size_t) state.jogDirection];
    shown->setToggleState (true, juce::dontSendNotification);
    shown->grabKeyboardFocus();
    controlSection.jogPair[(size_t) (1 - state.jogDirection)]->refreshText();
}

//==============================================================================
void ContentComponent::buttonClicked (juce::Button* button)
{
    if (isShowingPrompt())
        return;

    if (button == &connectButton)
        connect();
    else if (button == &sendButton)
        send();
    else if (button == &saveButton)
        save();
    else if (button == &loadButton)
        load();
    else if (button == &upgradeButton)
    {
        openUpgradeWizard (model.getProductId());
        takeFocusBack();
    }
    else if (auto* control = dynamic_cast<MappableButton*> (button))
        selectControl (*control);
}

void ContentComponent::connect()
{
    DeviceSelectComponent chooser;

    if (keyloom::runChooserDialog (chooser, "Select your device", this, true) > 0)
        model.setDeviceName (chooser.chosenPortName());

    takeFocusBack();

    // Also a second chance for a unit whose port had gone.
    listenToUnit();
}

bool ContentComponent::listenToUnit()
{
    return unitFollower.listenTo (model.getDeviceName());
}

//==============================================================================
// The picture of a control: the jog wheel's halves stand for the jog ids of every layer.
MappableButton* ContentComponent::pictureOf (int controlId) const
{
    for (size_t layer = 0; layer < jogIds.size(); ++layer)
        for (size_t direction = 0; direction < 2; ++direction)
            if (jogIds[layer][direction] == controlId)
                return controlSection.jogPair[direction];

    MappableButton* found = nullptr;

    forEachSurfaceChild ([&found, controlId] (juce::Component& child)
                         {
                             auto* button = dynamic_cast<MappableButton*> (&child);

                             if (found == nullptr && button != nullptr && button->getControlId() == controlId)
                                 found = button; });

    return found;
}

bool ContentComponent::isLit (int controlId) const
{
    auto* picture = pictureOf (controlId);
    return picture != nullptr && overlay.isLit (getLocalArea (picture, picture->getLocalBounds()));
}

void ContentComponent::unitHeard (const std::vector<UnitFollower::Heard>& heard)
{
    for (const auto& each : heard)
        for (auto id : each.controls)
            if (auto* picture = pictureOf (id); picture != nullptr && picture->isVisible() && picture->getParentComponent()->isVisible())
                overlay.light (getLocalArea (picture, picture->getLocalBounds()));

    // Only the last message of a burst decides what learn selects.
    if (learning)
        learnFrom (heard.back());
}

void ContentComponent::learnFrom (const UnitFollower::Heard& heard)
{
    auto what = heard.message.meaning() + " (" + heard.message.bytesText() + ")";

    if (heard.controls.empty())
    {
        overlay.setHint ("No control sends " + what + " in this mode");
        return;
    }

    auto id = heard.controls.front();

    // A jog id of another layer is clicked as the jog wheel's half in that layer.
    for (int layer = 0; layer < jogLayerCount; ++layer)
        for (int direction = 0; direction < 2; ++direction)
            if (jogIds[(size_t) layer][(size_t) direction] == id)
            {
                state.jogLayer = layer;
                controlSection.bindJogPair();
            }

    if (auto* picture = pictureOf (id))
        selectControl (*picture);

    if (heard.controls.size() == 1)
        overlay.setHint ("Control " + juce::String (id) + " sends " + what);
    else
        overlay.setHint (juce::String ((int) heard.controls.size()) + " controls send " + what + "; the first, control " + juce::String (id) + ", is selected");
}

bool ContentComponent::endLearn()
{
    if (! learning)
        return false;

    setLearning (false);
    return true;
}

void ContentComponent::setLearning (bool on)
{
    learning = on;
    overlay.setHint ("Press or turn a control on the unit to select it. L or Escape ends learn.");
    overlay.showLearn (on);
}

// The connected port's name tells which unit it is; a mapping laid out for the other one is sent
// only when the user says so.
void ContentComponent::send()
{
    const auto shown = model.getProductId();
    const auto connected = corvane::detectProduct (model.getDeviceName());

    if (connected != shown && (connected == corvane::vantorProduct || connected == corvane::surelProduct))
    {
        const auto shownName = corvane::productDisplayName (shown);
        ask ("Send Mapping",
             "The connected unit is a " + corvane::productDisplayName (connected) + ", but the " + shownName
                 + " layout is shown. Send the " + shownName + " mapping anyway?",
             { "Send", "Cancel" },
             1,
             [this] (int answer)
             {
                 if (answer == 0)
                     sendShownMapping();
             });
        return;
    }

    sendShownMapping();
}

// The mapping goes out on the device worker, so the window keeps painting; until the outcome is
// shown the view takes no edits, which would be missing from what the unit holds.
void ContentComponent::sendShownMapping()
{
    const auto plan = buildTransferPlan (model);
    const auto deviceName = model.getDeviceName();
    showSending (true);

    deviceWorker.start ([this, plan, deviceName] (const keyloom::DeviceWorker::StopRequest& stopRequested)
                        {
                            auto result = sendTransferPlan (plan, deviceName, keyloom::MidiPorts::getInstance(), stopRequested);
                            deviceWorker.report ([this, result]
                                                 { mappingSent (result); }); });
}

void ContentComponent::showSending (bool on)
{
    sending = on;

    for (auto* button : { &sendButton, &connectButton, &upgradeButton })
        button->setEnabled (! on);

    if (on)
        promptOpened();
    else
        promptClosed();
}

void ContentComponent::mappingSent (const juce::Result& result)
{
    showSending (false);

    if (result.wasOk())
        model.markEditsKept();

    if (quitAfterSending != nullptr)
    {
        askToQuit (std::exchange (quitAfterSending, nullptr));
        return;
    }

    if (result.failed())
        tell (juce::MessageBoxIconType::WarningIcon, "Send Mapping", result.getErrorMessage());
    else
        tell (juce::MessageBoxIconType::InfoIcon, "Send Mapping", "Done!");
}

// The file holds the mapping as it stood at the click; a name typed without an ending gets the
// mapping files' one, and the question about replacing a file is about the file written.
void ContentComponent::save (std::function<void()> afterSaved)
{
    auto shown = model.getCurrentMap().createCopy();

    chooseFile (true, "Save Mapping", [this, shown, afterSaved] (const juce::File& chosen)
                {
                    if (chosen == juce::File())
                        return;

                    const auto file = chosen.getFileExtension().isEmpty() ? chosen.withFileExtension ("keyloom") : chosen;
                    auto write = [this, shown, file, afterSaved]
                    {
                        auto result = model.saveMapping (file, shown);

                        if (result.failed())
                        {
                            tell (juce::MessageBoxIconType::WarningIcon, "Save Mapping", result.getErrorMessage());
                            return;
                        }

                        model.markEditsKept();

                        if (afterSaved)
                            afterSaved();
                    };

                    if (! file.exists())
                    {
                        write();
                        return;
                    }

                    ask ("Save Mapping",
                         file.getFileName().quoted() + " already exists in " + file.getParentDirectory().getFullPathName()
                             + ". Replace it?",
                         { "Replace", "Cancel" },
                         1,
                         [write] (int answer)
                         {
                             if (answer == 0)
                                 write();
                         }); });
}

void ContentComponent::load()
{
    chooseFile (false, "Load Mapping", [this] (const juce::File& file)
                {
                    if (file != juce::File())
                        loadMappingFile (file); });
}

// The values the view binds after the load belong to the load's step, so that a redo brings back
// what the user saw.
void ContentComponent::loadMappingFile (const juce::File& file)
{
    {
        const OrbiqPlus::ScopedStep step (model, 0);
        auto result = model.loadMapping (file);

        if (result.failed())
            tell (juce::MessageBoxIconType::WarningIcon, "Load Mapping", result.getErrorMessage());

        modeBox.showMode (modeOfMap (model.getCurrentMap()));
        stabilize_controls();

        if (result.failed())
            return;
    }

    model.markEditsKept();
}

void ContentComponent::openHandedOver (const juce::File& file)
{
    handedOverFile = file;
    openWhenFree();
}

void ContentComponent::openWhenFree()
{
    if (handedOverFile == juce::File())
        return;

    if (isShowingPrompt())
    {
        handedOverPoll.startTimer (100);
        return;
    }

    handedOverPoll.stopTimer();
    const auto file = std::exchange (handedOverFile, juce::File());
    whenEditsAreKept ("Load Mapping", "Load without saving", [this, file]
                      { loadMappingFile (file); });
}

void ContentComponent::askToQuit (std::function<void()> quit)
{
    // A transfer takes a fraction of a second: the quit waits for it rather than cut it short.
    if (sending)
    {
        quitAfterSending = std::move (quit);
        return;
    }

    whenEditsAreKept ("Quit Keyloom", "Quit without saving", std::move (quit));
}

void ContentComponent::whenEditsAreKept (const juce::String& title, const juce::String& goOnWithoutSaving, std::function<void()> then)
{
    if (! model.hasUnkeptEdits())
    {
        then();
        return;
    }

    ask (title,
         "The mapping has changes that were neither saved nor sent to a unit.",
         { "Save", goOnWithoutSaving, "Cancel" },
         0,
         [this, then] (int answer)
         {
             if (answer == 0)
                 save (then);
             else if (answer == 1)
                 then();
         });
}

bool ContentComponent::isShowingPrompt() const
{
    return openPrompts > 0 || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
}

void ContentComponent::promptOpened() { ++openPrompts; }

void ContentComponent::promptClosed()
{
    --openPrompts;
    takeFocusBack();
}

// A dialog is deleted only after its callbacks have run, and the keyboard focus goes nowhere with
// it; once it is gone the window comes to the front with the focus on the view, so that the view's
// keys work without a click first.
void ContentComponent::takeFocusBack()
{
    juce::Component::SafePointer<ContentComponent> view (this);
    juce::MessageManager::callAsync ([view]
                                     {
                                         if (view == nullptr || view->isShowingPrompt())
                                             return;

                                         view->getTopLevelComponent()->toFront (true);
                                         view->grabKeyboardFocus(); });
}

void ContentComponent::tell (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
{
    promptOpened();
    juce::Component::SafePointer<ContentComponent> view (this);
    prompts.tell (icon, title, message, [view]
                  {
                      if (view != nullptr)
                          view->promptClosed(); });
}

void ContentComponent::ask (const juce::String& title, const juce::String& message, const juce::StringArray& buttons, int defaultButton, std::function<void (int)> answered)
{
    promptOpened();
    juce::Component::SafePointer<ContentComponent> view (this);
    prompts.ask (title, message, buttons, defaultButton, [view, answered] (int answer)
                 {
                     if (view == nullptr)
                         return;

                     view->promptClosed();
                     answered (answer); });
}

void ContentComponent::chooseFile (bool saving, const juce::String& title, std::function<void (const juce::File&)> chosen)
{
    promptOpened();
    juce::Component::SafePointer<ContentComponent> view (this);
    prompts.chooseFile (saving, title, lastFolder, [view, chosen] (const juce::File& file)
                        {
                            if (view == nullptr)
                                return;

                            view->promptClosed();

                            if (file != juce::File())
                                view->lastFolder = file.getParentDirectory();

                            chosen (file); });
}

// The model has made the step's mode current; the view follows it to the control the step
// changed, in the jog layer that control belongs to.
void ContentComponent::showRevisitedStep (const std::optional<OrbiqPlus::StepPlace>& place)
{
    if (! place.has_value())
        return;

    modeBox.showMode (place->mode);

    if (auto layer = jogLayerOf (place->controlId))
        state.jogLayer = *layer;

    // The model is exactly as it was at that point; binding values now would change it.
    showCurrentMode();

    if (auto* changed = surfaceButtonOf (place->controlId))
        selectControl (*changed);
}

MappableButton* ContentComponent::surfaceButtonOf (int id) const
{
    MappableButton* found = nullptr;

    forEachSurfaceChild ([&found, id] (juce::Component& child)
                         {
                             auto* button = dynamic_cast<MappableButton*> (&child);

                             if (found == nullptr && button != nullptr && id != 0 && button->getControlId() == id)
                                 found = button; });

    return found;
}

//==============================================================================
void ContentComponent::comboBoxChanged (juce::ComboBox* box)
{
    // A pick made while a prompt is open is taken back.
    if (isShowingPrompt())
    {
        modeBox.showMode (model.getCurrentMode());
        showCurrentMode();
        return;
    }

    if (box == &protocolBox)
    {
        model.setCurrentMode (protocolBox.selectedProtocol() == 0 ? ControlMode::UserMcp : ControlMode::UserHui);
        model.refreshProtocol();
        stabilize_controls();
        return;
    }

    if (box == &modeBox)
    {
        model.setCurrentMode (modeBox.selectedMode());
        stabilize_controls();
        return;
    }

    auto* control = selectedControl();

    if (control == nullptr)
        return;

    const OrbiqPlus::ScopedStep step (model, control->getControlId());

    if (box == &typeBox)
        editType (*control);
    else if (box == &channelBox)
        editChannel (*control);
    else if (box == &messageBox)
        editMessage (*control);
    else if (box == &rotationBox)
        editRotation (*control);
}

//==============================================================================
void ContentComponent::mouseMove (const juce::MouseEvent& event)
{
    lastMousePosition = event.position;
    state.namePlateHovered = namePlateArea.contains (event.getPosition());
    logoHovered = logoArea.contains (event.getPosition());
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
        logoHovered = false;
        repaint();
        showAbout();
    }
}

void ContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (viewColour));

    const auto panel = SurfaceGeometry::bodyArea (getWidth()).toFloat();
    g.setColour (juce::Colour (panelColour));
    g.fillRoundedRectangle (panel, 15.0f);
    g.setColour (juce::Colour (panelOutline));
    g.drawRoundedRectangle (panel, 15.0f, 2.0f);

    // The pictures are drawn for the physical pixels they land on, so each fills its area pixel
    // for pixel at any scale.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto extender = state.extenderSelected;
    g.drawImage (pictures.background (extender, scale), backgroundArea.toFloat());
    g.drawImage (pictures.logo (scale), logoArea.toFloat());
    g.drawImage (pictures.namePlate (extender, scale), namePlateArea.toFloat());

    if (state.namePlateHovered)
        drawHint (g, lastMousePosition, 185.0f, "Vantor <=> Surel");
    else if (logoHovered)
        drawHint (g, lastMousePosition, 51.8f, "About..");
}

bool ContentComponent::keyPressed (const juce::KeyPress& key)
{
    if (isShowingPrompt())
        return true;

    if (key == undoKey || std::find (std::begin (redoKeys), std::end (redoKeys), key) != std::end (redoKeys))
    {
        showRevisitedStep (key == undoKey ? model.undo() : model.redo());
        return true;
    }

    // Escape ends learn first; only with learn off does it reach the window, which quits.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && endLearn())
        return true;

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
            const OrbiqPlus::ScopedStep step (model, 0);
            model.resetMap (model.getCurrentMap());
            stabilize_controls();
            break;
        }
        case 'L':
            setLearning (! learning);
            return true;
        default:
            if (key.getKeyCode() == juce::KeyPress::F1Key)
                showAbout();
            break;
    }

    return juce::Component::keyPressed (key);
}

void ContentComponent::resized()
{
    // Two rows of labels over boxes and a row of buttons, measured from the bottom edge.
    const struct
    {
        juce::Component* component;
        int x, fromBottom, width, height;
    } places[] = {
        { &protocolLabel, 50, 113, 110, 22 },
        { &modeLabel, 168, 113, 140, 22 },
        { &protocolBox, 50, 95, 110, 22 },
        { &modeBox, 168, 95, 140, 22 },
        { &typeLabel, 50, 77, 110, 22 },
        { &channelLabel, 168, 77, 140, 22 },
        { &messageLabel, 316, 77, 200, 22 },
        { &rotationLabel, 524, 77, 140, 22 },
        { &typeBox, 50, 59, 110, 22 },
        { &channelBox, 168, 59, 140, 22 },
        { &messageBox, 316, 59, 200, 22 },
        { &rotationBox, 524, 59, 140, 22 },
        { &upgradeButton, 47, 30, 94, 23 },
        { &connectButton, 325, 30, 94, 23 },
        { &sendButton, 431, 30, 94, 23 },
        { &loadButton, 537, 30, 94, 23 },
        { &saveButton, 643, 30, 94, 23 },
    };

    for (const auto& place : places)
        place.component->setBounds (place.x, getHeight() - place.fromBottom, place.width, place.height);

    mixerSection.setBounds (SurfaceGeometry::mixerArea);
    controlSection.setBounds (juce::Rectangle<int> (450, getHeight()).withPosition (SurfaceGeometry::controlSectionOrigin));
    overlay.setBounds (getLocalBounds());
}
