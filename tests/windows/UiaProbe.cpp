// Reads Keyloom's window from another process through UI Automation, as a screen reader does, and
// prints one line per element: "<depth> <control type> <framework> "<name>"", followed by
// " = "<value>"" where the element has a value. Which call gave which HRESULT goes to stderr.
//
// usage: uia-probe.exe [--depth N] [--value NAME]
//   walks the tree of the first top-level window titled "Keyloom V...", parents before children
//   --depth N:    goes no deeper than N levels below the window (0: the window alone)
//   --value NAME: prints only the value of the first element named NAME
// Exits with 1 when it could not read the window or found no element named NAME.
//
// Screen readers use the COM client (CUIAutomation). Wine 8 has none, so the probe falls back to
// the flat API of uiautomationcore.dll, which the COM client is built on.
// In this order: each needs the ones before it.
#include <windows.h>

#include <ole2.h>

#include <initguid.h> // defines the client's class and interface ids here, which no library has

#include <uiautomationclient.h>

#include <uiautomationcoreapi.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace
{
struct Element
{
    int controlType = 0;
    std::wstring framework, name;
    std::optional<std::wstring> value;
};

// Called for each element, parents before children; false ends the walk.
using Visit = std::function<bool (int depth, const Element&)>;

std::wstring takeString (BSTR text)
{
    std::wstring result = text != nullptr ? std::wstring (text, SysStringLen (text)) : std::wstring();
    SysFreeString (text);
    return result;
}

void report (const char* call, HRESULT result)
{
    std::fprintf (stderr, "uia-probe: %s: 0x%08lx\n", call, static_cast<unsigned long> (result));
}

const wchar_t* controlTypeName (int id)
{
    // clang-format off
    static const wchar_t* const names[] = {
        L"Button", L"Calendar", L"CheckBox", L"ComboBox", L"Edit", L"Hyperlink", L"Image", L"ListItem", L"List", L"Menu",
        L"MenuBar", L"MenuItem", L"ProgressBar", L"RadioButton", L"ScrollBar", L"Slider", L"Spinner", L"StatusBar", L"Tab", L"TabItem",
        L"Text", L"ToolBar", L"ToolTip", L"Tree", L"TreeItem", L"Custom", L"Group", L"Thumb", L"DataGrid", L"DataItem",
        L"Document", L"SplitButton", L"Window", L"Pane", L"Header", L"HeaderItem", L"Table", L"TitleBar", L"Separator", L"SemanticZoom",
        L"AppBar"
    };
    // clang-format on
    const int index = id - UIA_ButtonControlTypeId;
    return index >= 0 && index < static_cast<int> (std::size (names)) ? names[index] : L"Unknown";
}

BOOL CALLBACK takeIfKeyloom (HWND window, LPARAM found)
{
    wchar_t title[256] = {};
    GetWindowTextW (window, title, static_cast<int> (std::size (title)));
    if (! IsWindowVisible (window) || std::wcsncmp (title, L"Keyloom V", 9) != 0)
        return TRUE;
    *reinterpret_cast<HWND*> (found) = window;
    return FALSE;
}

HWND findKeyloomWindow()
{
    HWND found = nullptr;
    EnumWindows (takeIfKeyloom, reinterpret_cast<LPARAM> (&found));
    return found;
}

template <typename Interface>
struct Ref
{
    Interface* p = nullptr;
    Ref() = default;
    Ref (const Ref&) = delete;
    Ref& operator= (const Ref&) = delete;
    ~Ref()
    {
        if (p != nullptr)
            p->Release();
    }
    Interface* operator->() const { return p; }
    Interface** operator&() { return &p; }
};

//==============================================================================
Element describe (IUIAutomationElement* element)
{
    Element result;
    CONTROLTYPEID type = 0;
    element->get_CurrentControlType (&type);
    result.controlType = type;
    BSTR text = nullptr;
    if (SUCCEEDED (element->get_CurrentFrameworkId (&text)))
        result.framework = takeString (text);
    if (SUCCEEDED (element->get_CurrentName (&text)))
        result.name = takeString (text);

    Ref<IUIAutomationValuePattern> value;
    if (SUCCEEDED (element->GetCurrentPatternAs (UIA_ValuePatternId, IID_IUIAutomationValuePattern, reinterpret_cast<void**> (&value)))
        && value.p != nullptr && SUCCEEDED (value->get_CurrentValue (&text)))
        result.value = takeString (text);
    return result;
}

bool walk (IUIAutomationTreeWalker* walker, IUIAutomationElement* element, int depth, int maxDepth, const Visit& visit)
{
    if (! visit (depth, describe (element)))
        return false;
    if (depth == maxDepth)
        return true;

    IUIAutomationElement* child = nullptr;
    walker->GetFirstChildElement (element, &child);
    while (child != nullptr)
    {
        const bool goOn = walk (walker, child, depth + 1, maxDepth, visit);
        IUIAutomationElement* next = nullptr;
        if (goOn)
            walker->GetNextSiblingElement (child, &next);
        child->Release();
        if (! goOn)
            return false;
        child = next;
    }
    return true;
}

// False when the COM client is not there at all.
bool walkWithComClient (HWND window, int maxDepth, const Visit& visit)
{
    Ref<IUIAutomation> automation;
    HRESULT result = CoCreateInstance (CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation, reinterpret_cast<void**> (&automation));
    report ("CoCreateInstance(CUIAutomation)", result);
    if (FAILED (result))
        return false;

    Ref<IUIAutomationElement> root;
    result = automation->ElementFromHandle (window, &root);
    report ("IUIAutomation::ElementFromHandle", result);
    Ref<IUIAutomationTreeWalker> walker;
    if (SUCCEEDED (result))
        automation->get_RawViewWalker (&walker);
    if (root.p != nullptr && walker.p != nullptr)
        walk (walker.p, root.p, 0, maxDepth, visit);
    return true;
}

//==============================================================================
// The flat API: nodes instead of elements, each property read on its own.
struct Node
{
    HUIANODE handle = nullptr;
    explicit Node (HUIANODE h)
        : handle (h) {}
    Node (const Node&) = delete;
    Node& operator= (const Node&) = delete;
    ~Node()
    {
        if (handle != nullptr)
            UiaNodeRelease (handle);
    }
};

VARIANT property (HUIANODE node, PROPERTYID id)
{
    VARIANT v;
    VariantInit (&v);
    if (FAILED (UiaGetPropertyValue (node, id, &v)))
        VariantInit (&v);
    return v;
}

std::wstring textProperty (HUIANODE node, PROPERTYID id)
{
    VARIANT v = property (node, id);
    std::wstring text = v.vt == VT_BSTR ? std::wstring (v.bstrVal, SysStringLen (v.bstrVal)) : std::wstring();
    VariantClear (&v);
    return text;
}

Element describe (HUIANODE node)
{
    Element result;
    VARIANT type = property (node, UIA_ControlTypePropertyId);
    result.controlType = type.vt == VT_I4 ? type.lVal : 0;
    result.framework = textProperty (node, UIA_FrameworkIdPropertyId);
    result.name = textProperty (node, UIA_NamePropertyId);
    VARIANT hasValue = property (node, UIA_IsValuePatternAvailablePropertyId);
    if (hasValue.vt == VT_BOOL && hasValue.boolVal != VARIANT_FALSE)
        result.value = textProperty (node, UIA_ValueValuePropertyId);
    return result;
}

HUIANODE navigate (HUIANODE from, NavigateDirection direction, const char* call)
{
    UiaCondition anything { ConditionType_True };
    UiaCacheRequest request { &anything, TreeScope_Element, nullptr, 0, nullptr, 0, AutomationElementMode_Full };
    SAFEARRAY* found = nullptr;
    BSTR tree = nullptr;
    const HRESULT result = UiaNavigate (from, direction, &anything, &request, &found, &tree);
    report (call, result);
    SysFreeString (tree);
    if (FAILED (result) || found == nullptr)
        return nullptr;

    HUIANODE node = nullptr;
    LONG first[2] = {};
    VARIANT v;
    VariantInit (&v);
    if (SUCCEEDED (SafeArrayGetElement (found, first, &v)))
        UiaHUiaNodeFromVariant (&v, &node); // takes over the variant's reference
    SafeArrayDestroy (found);
    return node;
}

bool walk (HUIANODE node, int depth, int maxDepth, const Visit& visit)
{
    if (! visit (depth, describe (node)))
        return false;
    if (depth == maxDepth)
        return true;
    for (auto child = std::make_unique<Node> (navigate (node, NavigateDirection_FirstChild, "UiaNavigate(FirstChild)"));
         child->handle != nullptr;
         child = std::make_unique<Node> (navigate (child->handle, NavigateDirection_NextSibling, "UiaNavigate(NextSibling)")))
    {
        if (! walk (child->handle, depth + 1, maxDepth, visit))
            return false;
    }
    return true;
}

void walkWithFlatApi (HWND window, int maxDepth, const Visit& visit)
{
    HUIANODE root = nullptr;
    const HRESULT result = UiaNodeFromHandle (window, &root);
    report ("UiaNodeFromHandle", result);
    if (SUCCEEDED (result))
    {
        Node owner (root);
        walk (root, 0, maxDepth, visit);
    }
}

//==============================================================================
void print (const std::wstring& text)
{
    // Names are ASCII in Keyloom; anything else shows as '?', which a test can still see.
    for (const wchar_t c : text)
        std::putchar (c >= 0x20 && c < 0x7f ? static_cast<char> (c) : '?');
}
} // namespace

int main()
{
    int count = 0;
    wchar_t** argv = CommandLineToArgvW (GetCommandLineW(), &count);
    std::optional<std::wstring> wanted;
    int maxDepth = -1; // no limit
    for (int i = 1; i < count; i += 2)
    {
        if (i + 1 < count && std::wcscmp (argv[i], L"--value") == 0)
            wanted = argv[i + 1];
        else if (i + 1 < count && std::wcscmp (argv[i], L"--depth") == 0)
            maxDepth = _wtoi (argv[i + 1]);
        else
        {
            std::fputs ("usage: uia-probe.exe [--depth N] [--value NAME]\n", stderr);
            return 2;
        }
    }

    const HWND window = findKeyloomWindow();
    if (window == nullptr)
    {
        std::fputs ("uia-probe: no window titled Keyloom V...\n", stderr);
        return 1;
    }

    report ("CoInitializeEx", CoInitializeEx (nullptr, COINIT_MULTITHREADED));
    int seen = 0;
    bool found = false;
    const Visit visit = [&] (int depth, const Element& element)
    {
        ++seen;
        if (wanted)
        {
            if (element.name != *wanted)
                return true;
            found = true;
            print (element.value.value_or (L""));
            std::putchar ('\n');
            return false;
        }

        std::printf ("%d ", depth);
        print (controlTypeName (element.controlType));
        std::putchar (' ');
        print (element.framework.empty() ? L"-" : element.framework);
        std::fputs (" \"", stdout);
        print (element.name);
        std::putchar ('"');
        if (element.value)
        {
            std::fputs (" = \"", stdout);
            print (*element.value);
            std::putchar ('"');
        }
        std::putchar ('\n');
        std::fflush (stdout); // a walk that hangs still shows how far it got
        return true;
    };

    if (! walkWithComClient (window, maxDepth, visit))
        walkWithFlatApi (window, maxDepth, visit);

    CoUninitialize();
    return seen == 0 || (wanted && ! found) ? 1 : 0;
}
