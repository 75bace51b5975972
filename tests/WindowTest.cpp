// The main window under real Windows messages: drops with real drop handles,
// the speed button, F3, the context menu, the error box, sizing and start-up.
// What the user sees is read back through Win32, not through the form.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Application.h"
#include "TempDir.h"
#include "VornWadPellmar_Main.h"
#include "WadBuilder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using gui::TFileDialogKind;

// Texts the window is expected to show. kProgram is passed as the first command-line argument, and
// its folder is where the open dialog is expected to start.
const char* const kTitle = "Vorn Wad to Pellmar Compatibility Tool v2.0";
const char* const kProgram = "C:\\Tools\\Vorn\\VornWadPellmar.exe";
const char* const kPrompt = "  Select file or right click to start";
const char* const kDone = " Wad Loaded, Fixed & Saved Successfully";
const char* const kInvalid = " Invalid file or incorrect Extension";
// The context menu's item: the ampersand marks the access key, and the text after the tab shows
// the F3 accelerator.
const char* const kItem = "&Load, Fix and Save Wad File\tF3";

// An all-zero file is processed successfully. Cutting its last three bytes makes the load run past
// the end, which the tests expect to surface as "Read beyond end of file".
Bytes GoodWad() { return wadtest::AllZeroFile(); }
Bytes TruncatedWad() {
    Bytes bytes = wadtest::AllZeroFile();
    bytes.resize(bytes.size() - 3);
    return bytes;
}

// Handles messages until `done` holds; false after the timeout.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
    ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() > deadline) return false;
        // Waits at most 50 ms for new input each round so the loop does not spin, then lets the
        // application dispatch what arrived.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        gui::Application.ProcessMessages();
    }
    return true;
}

std::string WindowText(HWND window) {
    // One extra char leaves room for the terminator GetWindowTextA writes; the string is then cut
    // to the count actually copied.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The text colour a control is painted with, as its parent answers the system.
COLORREF TextColor(HWND parent, HWND control) {
    // A memory DC with the sentinel colour RGB(1,2,3) already set. If the parent leaves the DC
    // alone, the sentinel comes back and matches neither expected colour.
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    // The parent's WM_CTLCOLORSTATIC handler sets the text colour on the given DC, and that colour
    // is what is read back.
    SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    COLORREF color = GetTextColor(dc);
    DeleteDC(dc);
    return color;
}

// The window's parts, found as any Win32 program would find them.
struct TScreen {
    HWND Form;

    // Controls are located by class and caption: the group box by its caption, the label as the
    // first static inside it, and the speed button as the button whose caption is empty.
    HWND GroupBox() const { return FindWindowExA(Form, nullptr, "Button", "Input Wad File"); }
    HWND Label() const { return FindWindowExA(GroupBox(), nullptr, "Static", nullptr); }
    HWND SpeedButton() const { return FindWindowExA(Form, nullptr, "Button", ""); }
    HWND StatusBar() const { return FindWindowExA(Form, nullptr, STATUSCLASSNAMEA, nullptr); }

    std::string Status(int panel) const {
        // The low word holds the text length; the high word carries the panel's drawing flags and
        // is dropped.
        auto length = LOWORD(SendMessageA(StatusBar(), SB_GETTEXTLENGTHA, static_cast<WPARAM>(panel), 0));
        std::string text(length + 1u, '\0');
        SendMessageA(StatusBar(), SB_GETTEXTA, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(text.data()));
        text.resize(length);
        return text;
    }
    std::string LabelText() const { return WindowText(Label()); }
    COLORREF GroupColor() const { return TextColor(Form, GroupBox()); }
    COLORREF LabelColor() const { return TextColor(GroupBox(), Label()); }
};

// System colours for grey and normal text, read once at start-up; the label and group box colours
// are compared against them.
const COLORREF kGray = GetSysColor(COLOR_GRAYTEXT);
const COLORREF kNormal = GetSysColor(COLOR_WINDOWTEXT);

// A drop handle as the shell makes it: DROPFILES, then each name with its
// terminating zero, then one more zero.
HGLOBAL MakeDrop(const std::vector<std::string>& files) {
    std::string names;
    // Example: {"a.wad", "b.wad"} gives a.wad, zero, b.wad, zero, zero. An empty list gives only
    // the closing zero.
    for (const std::string& file : files) names += file + '\0';
    names += '\0';
    // GMEM_ZEROINIT leaves fWide and fNC at zero, so DragQueryFileA reads the names as ANSI text.
    HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
    auto* header = static_cast<DROPFILES*>(GlobalLock(drop));
    // pFiles is the offset from the header to the first name, which follows the header directly.
    header->pFiles = sizeof(DROPFILES);
    header->pt = {20, 20};
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(drop);
    return drop;
}

// DragFinish frees the handle. The system may hand the handle out again at
// once (the error box does), so released means: it no longer holds our drop.
bool Released(HGLOBAL drop, const std::vector<std::string>& files) {
    // A freed handle reports size zero.
    if (GlobalSize(drop) == 0) return true;
    char first[MAX_PATH + 1] = {};
    // Index 0xFFFFFFFF asks DragQueryFileA for the file count rather than a name.
    UINT count = DragQueryFileA(static_cast<HDROP>(drop), 0xFFFFFFFF, nullptr, 0);
    DragQueryFileA(static_cast<HDROP>(drop), 0, first, MAX_PATH);
    // A reused handle shows a different count or first name. For an empty list, the handle counts
    // as released only when it is freed or now holds some files.
    return count != files.size() || (!files.empty() && files.front() != first);
}

// Looks for windows of one class that this thread opens modally (the error
// box, a popup menu) from a timer, which their own message loops run.
class TModalWatcher {
public:
    // Active_ points at the newest watcher, because a thread timer's callback gets no pointer of
    // its own. The 20 ms timer has no window, so any message loop on this thread dispatches it,
    // including the loops a message box or popup menu runs while modal.
    TModalWatcher(const char* className, std::function<void(HWND)> handle)
        : ClassName_(className), Handle_(std::move(handle)) {
        Active_ = this;
        Timer_ = SetTimer(nullptr, 0, 20, Tick);
    }
    ~TModalWatcher() {
        KillTimer(nullptr, Timer_);
        Active_ = nullptr;
    }
    // The number of distinct windows handled so far.
    int Seen() const { return static_cast<int>(Done_.size()); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (!Active_) return;
        // Each tick handles at most one new window of the class.
        EnumThreadWindows(GetCurrentThreadId(), Found, 0);
    }
    static BOOL CALLBACK Found(HWND window, LPARAM) {
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        // Windows of other classes, hidden windows and windows already handled are skipped.
        // Returning FALSE after a handled window ends the enumeration.
        if (Active_->ClassName_ != name || !IsWindowVisible(window) || Active_->Done_.count(window)) return TRUE;
        Active_->Done_.insert(window);
        Active_->Handle_(window);
        return FALSE;
    }

    static inline TModalWatcher* Active_ = nullptr;
    std::string ClassName_;
    std::function<void(HWND)> Handle_;
    // Windows already handled, so a box still open at the next tick is not handled twice.
    std::set<HWND> Done_;
    UINT_PTR Timer_ = 0;
};

struct TErrorBox {
    std::string Caption, Text;
    bool StopIcon = false, OkOnly = false;
};

// Counts the box's buttons into the pair's second member. It sets StopIcon when an icon static
// shows the same handle LoadIconA returns for the hand icon.
BOOL CALLBACK ReadBoxChild(HWND child, LPARAM into) {
    auto& box = *reinterpret_cast<std::pair<TErrorBox, int>*>(into);
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    LONG style = GetWindowLongA(child, GWL_STYLE);
    if (std::string(name) == "Button") ++box.second;
    if (std::string(name) == "Static" && (style & SS_TYPEMASK) == SS_ICON)
        box.first.StopIcon = SendMessageA(child, STM_GETICON, 0, 0) ==
                             reinterpret_cast<LRESULT>(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_HAND)));
    return TRUE;
}

TErrorBox ReadErrorBox(HWND window) {
    std::pair<TErrorBox, int> read;
    read.first.Caption = WindowText(window);
    read.first.Text = WindowText(GetDlgItem(window, 0xFFFF));  // the message text's id
    EnumChildWindows(window, ReadBoxChild, reinterpret_cast<LPARAM>(&read));
    // OK only means exactly one button, and that button carries the IDOK id.
    read.first.OkOnly = read.second == 1 && GetDlgItem(window, IDOK) != nullptr;
    return read.first;
}

// Reads every error box that opens, lets `during` look at the world while
// it is up, and presses OK.
class TErrorBoxes {
public:
    explicit TErrorBoxes(std::function<void()> during = {})
        : Watcher_("#32770", [this, during](HWND box) {
              Boxes.push_back(ReadErrorBox(box));
              if (during) during();
              // Posted, not sent, so the box closes from its own loop once this callback has
              // returned.
              PostMessageA(box, WM_COMMAND, IDOK, 0);
          }) {}
    // Declared before Watcher_, so it is built before the watcher's timer starts and is destroyed
    // after the timer is killed.
    std::vector<TErrorBox> Boxes;

private:
    TModalWatcher Watcher_;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The current folder is saved because dialogs and some tests move it. Any file dialog
        // fails the test unless the test installs its own runner with UseDialog.
        char folder[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, folder);
        StartFolder_ = folder;
        gui::Application.Title = kTitle;
        gui::Application.FileDialogRunner = [](TFileDialogKind, OPENFILENAMEA&) {
            ADD_FAILURE() << "a file dialog opened";
            return false;
        };
    }
    void TearDown() override {
        // The form is destroyed and the runner cleared. Queued messages are then handled so none
        // reach the next test, and the saved folder is restored.
        Form.reset();
        gui::Application.FileDialogRunner = nullptr;
        gui::Application.ProcessMessages();
        SetCurrentDirectoryA(StartFolder_.c_str());
    }

    // Creates the form as the program does, with these command-line arguments.
    TScreen Create(std::vector<std::string> arguments = {}) {
        // kProgram takes the place of the program name on a real command line. The command-line
        // tests show the remaining arguments are acted on during creation.
        arguments.insert(arguments.begin(), kProgram);
        gui::Application.SetParams(arguments);
        Form = gui::NewForm<TVornWadPellmarMain>();
        return {Form->Handle()};
    }
    // Shown for what needs the window on screen; every window mapped costs
    // Wine a wait when it goes away, so the rest stay hidden.
    TScreen Shown() {
        TScreen screen = Create();
        // SW_SHOWNOACTIVATE maps the window without activating it.
        Form->Show(SW_SHOWNOACTIVATE);
        gui::Application.ProcessMessages();
        return screen;
    }
    std::string File(const std::string& name, const Bytes& bytes) {
        std::string path = Dir.File(name);
        wadtest::WriteBytes(path, bytes);
        return path;
    }
    void Drop(const TScreen& screen, const std::vector<std::string>& files) {
        HGLOBAL drop = MakeDrop(files);
        // A handled WM_DROPFILES returns zero, and afterwards the handle must no longer hold this
        // drop.
        EXPECT_EQ(SendMessageA(screen.Form, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0), 0);
        EXPECT_TRUE(Released(drop, files));
    }
    void UseDialog(std::function<bool(OPENFILENAMEA&)> run) {
        // Every dialog must be an open dialog; each call is counted before run fills in the
        // structure.
        gui::Application.FileDialogRunner = [this, run](TFileDialogKind kind, OPENFILENAMEA& dialog) {
            EXPECT_EQ(kind, TFileDialogKind::Open);
            ++DialogCalls;
            return run(dialog);
        };
    }
    static bool Pick(OPENFILENAMEA& dialog, const std::string& path) {
        // Copies at most nMaxFile - 1 characters into the dialog's name buffer and reports the
        // dialog as confirmed.
        std::strncpy(dialog.lpstrFile, path.c_str(), dialog.nMaxFile - 1);
        return true;
    }

    wadtest::TempDir Dir;
    std::unique_ptr<TVornWadPellmarMain> Form;
    int DialogCalls = 0;

private:
    std::string StartFolder_;
};

// Without a file argument, the form stays hidden after creation. It shows None in grey with the
// prompt, and has the full overlapped style at 475 by 100 scaled pixels.
TEST_F(WindowTest, OpensInItsInitialStateWithoutCommandLine) {
    TScreen screen = Create();
    EXPECT_FALSE(IsWindowVisible(screen.Form));
    EXPECT_EQ(WindowText(screen.Form), kTitle);
    EXPECT_EQ(screen.LabelText(), "None");
    EXPECT_EQ(screen.Status(1), kPrompt);
    EXPECT_FALSE(screen.Status(0).empty());
    EXPECT_EQ(screen.GroupColor(), kGray);
    EXPECT_EQ(screen.LabelColor(), kGray);
    RECT outer = WindowRect(screen.Form);
    EXPECT_EQ(outer.right - outer.left, gui::Scale(475));
    EXPECT_EQ(outer.bottom - outer.top, gui::Scale(100));
    LONG style = GetWindowLongA(screen.Form, GWL_STYLE);
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
}

struct TDropCase {
    const char* Name;
    std::vector<std::pair<std::string, Bytes>> Files;
    const char* Status;
    const char* Label;  // null: the first file's path
    // Expected for both the group box and the label.
    COLORREF Color;
};

TEST_F(WindowTest, DropProcessesTheFirstFileAndReleasesTheHandle) {
    // A file with empty bytes is never written, so the missing-file case drops a path that does
    // not exist. That gives an I/O status and no error box. With no file in the drop, the expected
    // label is None, so paths.front() is never read.
    const TDropCase cases[] = {
        {"one wad file", {{"level.wad", GoodWad()}}, kDone, nullptr, kNormal},
        {"capital extension", {{"LEVEL.WAD", GoodWad()}}, kDone, nullptr, kNormal},
        {"several files: only the first", {{"first.wad", GoodWad()}, {"second.wad", TruncatedWad()}}, kDone, nullptr,
         kNormal},
        {"not a wad file", {{"notes.txt", GoodWad()}}, kInvalid, "Invalid File", kGray},
        {"missing file", {{"gone.wad", {}}}, " I/O Error: File not Loaded.", nullptr, kNormal},
        {"no file in the drop", {}, kPrompt, "None", kGray},
    };
    for (const TDropCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScreen screen = Create();
        std::vector<std::string> paths;
        for (const auto& [name, bytes] : c.Files) {
            paths.push_back(Dir.File(name));
            if (!bytes.empty()) wadtest::WriteBytes(paths.back(), bytes);
        }
        TErrorBoxes boxes;
        Drop(screen, paths);
        // None of these drops may open an error box.
        EXPECT_EQ(boxes.Boxes.size(), 0u);
        EXPECT_EQ(screen.Status(1), c.Status);
        EXPECT_EQ(screen.LabelText(), c.Label ? c.Label : paths.front());
        EXPECT_EQ(screen.GroupColor(), c.Color);
        EXPECT_EQ(screen.LabelColor(), c.Color);
        // The second file would fail to load, so finding it untouched shows only the first name of
        // a drop is used.
        if (paths.size() > 1) {
            EXPECT_EQ(wadtest::ReadBytes(paths[1]), TruncatedWad());
        }
        // Each case starts with a new form.
        Form.reset();
    }
}

// A dropped name longer than the usual 259 characters is taken whole: cut
// short it would here name another file, which would be rewritten.
TEST_F(WindowTest, LongDroppedNameIsNotCutShort) {
    TScreen screen = Create();
    std::string base = Dir.Path().string();
    // The folder length is chosen so that the base, a backslash, the folder and \level.wad (ten
    // characters) add up to exactly 259. The dropped name runs nine characters further, and cut at
    // 259 it would name the existing file.
    std::filesystem::path folder = Dir.Path() / std::string(259 - base.size() - 1 - 10, 'x');
    std::filesystem::create_directory(folder);
    std::string other = (folder / "level.wad").string();
    ASSERT_EQ(other.size(), 259u);
    wadtest::WriteBytes(other, GoodWad());
    auto written = std::filesystem::last_write_time(other);
    std::string dropped = other + "\\more.wad";

    Drop(screen, {dropped});
    EXPECT_EQ(screen.LabelText(), dropped);
    // The full name points below a file, so loading fails with the I/O status, and the other
    // file's write time stays the same.
    EXPECT_EQ(screen.Status(1), " I/O Error: File not Loaded.");
    EXPECT_EQ(std::filesystem::last_write_time(other), written);
}

TEST_F(WindowTest, FailingDropShowsTheErrorBoxAfterReleasingTheHandle) {
    TScreen screen = Create();
    std::string broken = File("broken.wad", TruncatedWad());
    HGLOBAL drop = MakeDrop({broken});
    bool releasedFirst = false;
    std::string statusDuring = "unread";
    // While the box is up, record whether the drop handle is already released and what the status
    // line shows.
    TErrorBoxes boxes([&] {
        releasedFirst = Released(drop, {broken});
        statusDuring = screen.Status(1);
    });
    // The box opens inside the handling of this message, so it has been seen and dismissed by the
    // time SendMessageA returns.
    EXPECT_EQ(SendMessageA(screen.Form, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0), 0);

    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Read beyond end of file.");
    EXPECT_EQ(boxes.Boxes[0].Caption, kTitle);
    EXPECT_TRUE(boxes.Boxes[0].StopIcon);
    EXPECT_TRUE(boxes.Boxes[0].OkOnly);
    // The handle was freed before the box appeared, and the status line was already empty.
    EXPECT_TRUE(releasedFirst);
    EXPECT_EQ(statusDuring, "");
    EXPECT_EQ(screen.Status(1), "");
    EXPECT_EQ(screen.LabelText(), broken);
    EXPECT_EQ(screen.LabelColor(), kNormal);
    // The file that failed to load is left as it was.
    EXPECT_EQ(wadtest::ReadBytes(broken), TruncatedWad());

    // The window carries on.
    Drop(screen, {File("good.wad", GoodWad())});
    // A good file dropped afterwards is still processed.
    EXPECT_EQ(screen.Status(1), kDone);
}

TEST_F(WindowTest, SpeedButtonRunsTheFileChosenInTheOpenDialog) {
    TScreen screen = Create();
    std::string path = File("level.wad", GoodWad());
    std::string filter, folder;
    DWORD flags = 0;
    UseDialog([&](OPENFILENAMEA& dialog) {
        // 26 bytes take the filter through its embedded zeros and the literal's own terminator, so
        // the end of the list is compared as well.
        filter.assign(dialog.lpstrFilter, 26);
        folder = dialog.lpstrInitialDir;
        flags = dialog.Flags;
        return Pick(dialog, path);
    });
    SendMessageA(screen.SpeedButton(), BM_CLICK, 0, 0);

    EXPECT_EQ(DialogCalls, 1);
    EXPECT_EQ(filter, std::string("Wad files (*.wad)\0*.WAD\0\0", 26));
    // The initial folder is kProgram's folder with its trailing backslash.
    EXPECT_EQ(folder, "C:\\Tools\\Vorn\\");
    EXPECT_EQ(flags & (OFN_HIDEREADONLY | OFN_ENABLESIZING), DWORD{OFN_HIDEREADONLY | OFN_ENABLESIZING});
    // OFN_FILEMUSTEXIST is left clear.
    EXPECT_EQ(flags & OFN_FILEMUSTEXIST, 0u);
    EXPECT_EQ(screen.Status(1), kDone);
    EXPECT_EQ(screen.LabelText(), path);
}

TEST_F(WindowTest, CancellingTheOpenDialogChangesNothing) {
    TScreen screen = Create();
    Drop(screen, {File("notes.txt", GoodWad())});
    // Cancelling from the speed button keeps the earlier invalid state. F3, in the next test,
    // clears the status before its dialog opens.
    UseDialog([](OPENFILENAMEA&) { return false; });
    SendMessageA(screen.SpeedButton(), BM_CLICK, 0, 0);

    EXPECT_EQ(DialogCalls, 1);
    EXPECT_EQ(screen.Status(1), kInvalid);
    EXPECT_EQ(screen.LabelText(), "Invalid File");
    EXPECT_EQ(screen.LabelColor(), kGray);
}

TEST_F(WindowTest, FailureBehindTheSpeedButtonReachesTheErrorBox) {
    TScreen screen = Create();
    std::string broken = File("broken.wad", TruncatedWad());
    UseDialog([&](OPENFILENAMEA& dialog) { return Pick(dialog, broken); });
    TErrorBoxes boxes;
    SendMessageA(screen.SpeedButton(), BM_CLICK, 0, 0);

    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Read beyond end of file.");
    EXPECT_EQ(screen.Status(1), "");
    EXPECT_EQ(screen.LabelText(), broken);
}

TEST_F(WindowTest, F3ClearsTheStatusLineBeforeTheDialogOpens) {
    TScreen screen = Create();
    Drop(screen, {File("notes.txt", GoodWad())});
    std::string statusWhenShown = "unread";
    UseDialog([&](OPENFILENAMEA&) {
        statusWhenShown = screen.Status(1);
        return false;
    });
    // Posted, so the key is handled only when messages are pumped; PumpUntil waits for the dialog
    // to be asked for.
    PostMessageA(screen.Form, WM_KEYDOWN, VK_F3, 0);
    ASSERT_TRUE(PumpUntil([&] { return DialogCalls == 1; }));

    // The status line is already empty when the dialog opens and stays empty after the cancel,
    // while the label keeps Invalid File.
    EXPECT_EQ(statusWhenShown, "");
    EXPECT_EQ(screen.Status(1), "");
    EXPECT_EQ(screen.LabelText(), "Invalid File");
}

TEST_F(WindowTest, F3RunsTheChosenFile) {
    TScreen screen = Create();
    std::string path = File("level.wad", GoodWad());
    UseDialog([&](OPENFILENAMEA& dialog) { return Pick(dialog, path); });
    PostMessageA(screen.SpeedButton(), WM_KEYDOWN, VK_F3, 0);  // focus on a control of the window
    ASSERT_TRUE(PumpUntil([&] { return screen.Status(1) == kDone; }));
    EXPECT_EQ(DialogCalls, 1);
    EXPECT_EQ(screen.LabelText(), path);
}

TEST_F(WindowTest, ContextMenuClearsTheStatusLineEvenWhenDismissed) {
    TScreen screen = Shown();
    Drop(screen, {File("notes.txt", GoodWad())});
    std::string item, statusWhileOpen = "unread";
    TModalWatcher menu("#32768", [&](HWND window) {
        // MN_GETHMENU gets the menu behind the popup window. Its first item is read by position
        // before EndMenu dismisses the menu without a choice.
        auto handle = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
        char text[128] = {};
        GetMenuStringA(handle, 0, text, sizeof text, MF_BYPOSITION);
        item = text;
        statusWhileOpen = screen.Status(1);
        EndMenu();
    });
    RECT outer = WindowRect(screen.Form);
    // A point 100 by 40 pixels into the window, in screen coordinates. The menu is modal, so
    // SendMessageA returns after it closes.
    SendMessageA(screen.Form, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(screen.Form),
                 MAKELPARAM(outer.left + 100, outer.top + 40));

    EXPECT_EQ(menu.Seen(), 1);
    EXPECT_EQ(item, kItem);
    EXPECT_EQ(statusWhileOpen, "");
    EXPECT_EQ(screen.Status(1), "");
    EXPECT_EQ(screen.LabelText(), "Invalid File");
    // Dismissing the menu runs no dialog.
    EXPECT_EQ(DialogCalls, 0);
}

TEST_F(WindowTest, ContextMenuCommandOpensTheDialog) {
    TScreen screen = Shown();
    std::string path = File("level.wad", GoodWad());
    UseDialog([&](OPENFILENAMEA& dialog) { return Pick(dialog, path); });
    TModalWatcher menu("#32768", [](HWND window) {
        // Down highlights the first item and Return chooses it.
        PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
    });
    RECT outer = WindowRect(screen.Form);
    SendMessageA(screen.Form, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(screen.Form),
                 MAKELPARAM(outer.left + 100, outer.top + 40));
    // The dialog may run only once queued messages are handled, so the test pumps until it has.
    ASSERT_TRUE(PumpUntil([&] { return DialogCalls == 1; }));
    EXPECT_EQ(screen.Status(1), kDone);
}

TEST_F(WindowTest, DialogsFollowTheFolderTheUserMovedTo) {
    TScreen screen = Create();
    std::filesystem::create_directory(Dir.Path() / "elsewhere");
    std::string moved, nextFolder;
    UseDialog([&](OPENFILENAMEA& dialog) {
        if (DialogCalls == 1) {  // the user moves to another folder, then cancels
            SetCurrentDirectoryA((Dir.Path() / "elsewhere").string().c_str());
            char folder[MAX_PATH] = {};
            GetCurrentDirectoryA(MAX_PATH, folder);
            moved = folder;
            // The folder-change notification as the system dialog would send it: a header with
            // CDN_FOLDERCHANGE, the OPENFILENAMEA pointer and no file name. Calling the hook
            // directly lets the form pick up the new current folder.
            OFNOTIFYA notify{{nullptr, 0, static_cast<UINT>(CDN_FOLDERCHANGE)}, &dialog, nullptr};
            dialog.lpfnHook(nullptr, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
        } else {
            nextFolder = dialog.lpstrInitialDir;
        }
        return false;
    });
    SendMessageA(screen.SpeedButton(), BM_CLICK, 0, 0);
    SendMessageA(screen.SpeedButton(), BM_CLICK, 0, 0);

    EXPECT_EQ(DialogCalls, 2);
    EXPECT_FALSE(moved.empty());
    // The second dialog starts where the first was left, and the save dialog's folder follows as
    // well.
    EXPECT_EQ(nextFolder, moved);
    EXPECT_EQ(Form->SaveDialog.InitialDir, moved);
}

// The system's own dialog: the user types a folder and moves there, then
// picks a file in it; the next dialog starts in that folder.
TEST_F(WindowTest, SystemOpenDialogReportsTheFolderAndTheChosenFile) {
    TScreen screen = Create();
    // With no runner, the system's own dialog opens.
    gui::Application.FileDialogRunner = nullptr;
    std::filesystem::path folder = Dir.Path() / "elsewhere";
    std::filesystem::create_directory(folder);
    std::string path = (folder / "level.wad").string();
    wadtest::WriteBytes(path, GoodWad());
    std::string folderInDialog = "unread";
    TModalWatcher dialog("#32770", [&](HWND window) {
        // edt1 is the old-style name box and cmb13 the Explorer-style one.
        int nameBox = GetDlgItem(window, edt1) ? edt1 : cmb13;
        SetDlgItemTextA(window, nameBox, folder.string().c_str());
        SendMessageA(window, WM_COMMAND, IDOK, 0);  // moves to the folder, the dialog stays
        // Read while the dialog is still open, this shows the form has already taken the new
        // folder.
        folderInDialog = Form->OpenDialog.InitialDir;
        SetDlgItemTextA(window, nameBox, "level.wad");
        // Posted so the dialog accepts level.wad after this callback returns.
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    });
    SendMessageA(screen.SpeedButton(), BM_CLICK, 0, 0);

    EXPECT_EQ(dialog.Seen(), 1);
    // equivalent compares what the paths name, not their spelling.
    EXPECT_TRUE(std::filesystem::equivalent(folderInDialog, folder));
    EXPECT_TRUE(std::filesystem::equivalent(Form->SaveDialog.InitialDir, folder));
    EXPECT_EQ(screen.Status(1), kDone);
    EXPECT_TRUE(std::filesystem::equivalent(screen.LabelText(), path));
}

TEST_F(WindowTest, OnlyTheWidthCanChangeAndNotBelow475) {
    TScreen screen = Create();
    MINMAXINFO info{};
    // The maximum values start at 5000, so the test can see which ones the handler leaves alone.
    info.ptMaxSize = info.ptMaxTrackSize = {5000, 5000};
    SendMessageA(screen.Form, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, gui::Scale(475));
    EXPECT_EQ(info.ptMinTrackSize.y, gui::Scale(100));
    EXPECT_EQ(info.ptMaxTrackSize.y, gui::Scale(100));
    EXPECT_EQ(info.ptMaxTrackSize.x, 5000);

    // A request of 300 by 300 is raised to the 475 width and cut to the fixed 100 height; 700 by
    // 50 keeps its width and gets 100.
    const SIZE requests[][2] = {{{300, 300}, {475, 100}}, {{700, 50}, {700, 100}}};
    for (const auto& [asked, got] : requests) {
        SetWindowPos(screen.Form, nullptr, 0, 0, gui::Scale(asked.cx), gui::Scale(asked.cy), SWP_NOMOVE | SWP_NOZORDER);
        RECT outer = WindowRect(screen.Form);
        EXPECT_EQ(outer.right - outer.left, gui::Scale(got.cx));
        EXPECT_EQ(outer.bottom - outer.top, gui::Scale(got.cy));
    }
}

TEST_F(WindowTest, GroupBoxAndStatusLineWidenWithTheWindow) {
    TScreen screen = Create();
    int narrowPanelRight = 0;
    // 475 comes first, so its panel edge is the baseline; at 700 and 520 the panel's right edge
    // must move by exactly the width added.
    for (int width : {475, 700, 520}) {
        SCOPED_TRACE(width);
        SetWindowPos(screen.Form, nullptr, 0, 0, gui::Scale(width), gui::Scale(100), SWP_NOMOVE | SWP_NOZORDER);
        RECT client{}, group = WindowRect(screen.GroupBox()), panel{};
        GetClientRect(screen.Form, &client);
        // Maps the group box's screen rectangle into the form's client coordinates.
        MapWindowPoints(nullptr, screen.Form, reinterpret_cast<POINT*>(&group), 2);
        EXPECT_EQ(group.left, gui::Scale(40));
        // The group box keeps a fixed left edge at 40 and a right margin of 9, so it widens with
        // the window.
        EXPECT_EQ(client.right - group.right, gui::Scale(9));
        SendMessageA(screen.StatusBar(), SB_GETRECT, 1, reinterpret_cast<LPARAM>(&panel));
        if (width == 475) narrowPanelRight = panel.right;
        EXPECT_EQ(panel.right - narrowPanelRight, gui::Scale(width) - gui::Scale(475));  // the status line grows
    }
}

TEST_F(WindowTest, SpeedButtonShowsItsGlyphAndHint) {
    TScreen screen = Create();
    HWND button = screen.SpeedButton();
    RECT client{};
    GetClientRect(button, &client);
    EXPECT_EQ(client.right, gui::Scale(28));
    HDC screenDc = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screenDc);
    HBITMAP bitmap = CreateCompatibleBitmap(screenDc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // WM_PRINTCLIENT paints the button's client area into the memory bitmap so its pixels can be
    // read.
    SendMessageA(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    int yellow = 0, silver = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            COLORREF pixel = GetPixel(dc, x, y);
            yellow += pixel == RGB(255, 255, 0);
            // Silver counts only where it differs from the button face colour, since face pixels
            // are expected.
            silver += pixel == RGB(192, 192, 192) && pixel != GetSysColor(COLOR_BTNFACE);
        }
    EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(COLOR_BTNFACE));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screenDc);
    // More than 20 yellow pixels show the glyph was drawn, and pixel (1,1) matching the face
    // colour shows the button's own background.
    EXPECT_GT(yellow, 20);
    EXPECT_EQ(silver, 0);  // the background colour is transparent

    std::string hint;
    // Scans every top-level tooltip window until one returns text for the tool registered under
    // the form with the button's handle as its id.
    for (HWND tip = FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr); tip && hint.empty();
         tip = FindWindowExA(nullptr, tip, TOOLTIPS_CLASSA, nullptr)) {
        char text[128] = {};
        TOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = screen.Form;
        tool.uId = reinterpret_cast<UINT_PTR>(button);
        tool.lpszText = text;
        SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
        hint = text;
    }
    EXPECT_EQ(hint, "Load, Fix and Save Wad File");
}

TEST_F(WindowTest, CommandLineFileIsProcessedBeforeTheWindowIsShown) {
    std::string path = File("level.wad", GoodWad());
    std::string ignored = File("second.wad", TruncatedWad());
    TErrorBoxes boxes;
    // Create acts on the first argument before returning. The second argument is ignored, and its
    // truncated file stays untouched.
    TScreen screen = Create({path, ignored});

    EXPECT_FALSE(IsWindowVisible(screen.Form));
    EXPECT_EQ(boxes.Boxes.size(), 0u);
    EXPECT_EQ(screen.Status(1), kDone);
    EXPECT_EQ(screen.LabelText(), path);
    EXPECT_EQ(screen.LabelColor(), kNormal);
    EXPECT_EQ(wadtest::ReadBytes(ignored), TruncatedWad());
}

TEST_F(WindowTest, CommandLineFailureShowsTheErrorBoxBeforeTheWindow) {
    std::string broken = File("broken.wad", TruncatedWad());
    bool formVisibleDuring = true;
    // Records whether the form, found by class and title, is visible while the box is up.
    TErrorBoxes boxes([&] { formVisibleDuring = IsWindowVisible(FindWindowA("VornWadForm", kTitle)); });
    TScreen screen = Create({broken});

    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Read beyond end of file.");
    EXPECT_EQ(boxes.Boxes[0].Caption, kTitle);
    EXPECT_FALSE(formVisibleDuring);
    EXPECT_EQ(screen.LabelText(), broken);
    EXPECT_EQ(screen.Status(1), "");
}

TEST_F(WindowTest, ExhaustedMemoryIsReportedInTheSystemsWords) {
    TErrorBoxes boxes;
    // A std::bad_alloc escaping a dispatched call is expected to be reported as Out of memory.
    gui::Application.Dispatch([] { throw std::bad_alloc(); });
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Out of memory.");
}

// The real program sits next to this test program.
std::string ProgramPath() {
    char self[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    // The test program's own path, cut after its last backslash, with the program's file name
    // appended.
    return path.substr(0, path.find_last_of('\\') + 1) + "VornWadPellmar.exe";
}

// A started program, ended at the latest when the test ends.
class TChild {
public:
    explicit TChild(std::string commandLine) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string program = ProgramPath();
        // CreateProcessA may write into the command line, so a mutable buffer is passed. Started
        // records success; the destructor does nothing otherwise.
        Started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &Process_);
    }
    ~TChild() {
        if (!Started) return;
        // A zero wait that times out means the program still runs, so it is terminated before the
        // handles are closed.
        if (WaitForSingleObject(Process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(Process_.hProcess, 1);
        CloseHandle(Process_.hThread);
        CloseHandle(Process_.hProcess);
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    // Waits on the process until `done` holds; false on timeout or when it ended.
    bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 30000) const {
        ULONGLONG deadline = GetTickCount64() + timeoutMs;
        while (!done()) {
            // Polls every 50 ms. Any end of the wait other than a timeout, such as the process
            // exiting, returns false.
            if (GetTickCount64() > deadline || WaitForSingleObject(Process_.hProcess, 50) != WAIT_TIMEOUT)
                return false;
        }
        return true;
    }
    bool Ended(DWORD timeoutMs, DWORD& exitCode) const {
        // Waits for the process to exit within the timeout, then reads its exit code.
        if (WaitForSingleObject(Process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
        return GetExitCodeProcess(Process_.hProcess, &exitCode) != FALSE;
    }
    // Its visible-or-not top-level window of a class.
    HWND Window(const char* className) const {
        // The lambda captures nothing, so it converts to the callback EnumWindows takes. The
        // search pair carries this child and the wanted class in, and the found window out.
        std::pair<const TChild*, std::pair<const char*, HWND>> search{this, {className, nullptr}};
        EnumWindows(
            [](HWND window, LPARAM into) -> BOOL {
                auto& [child, wanted] = *reinterpret_cast<decltype(search)*>(into);
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                char name[64] = {};
                GetClassNameA(window, name, sizeof name);
                // Windows of other processes or classes are skipped, and the first match stops the
                // enumeration.
                if (process != child->Process_.dwProcessId || std::string(name) != wanted.first) return TRUE;
                wanted.second = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.second.second;
    }

    bool Started = false;

private:
    PROCESS_INFORMATION Process_{};
};

// The real program: the failing command-line file is reported before the
// window first shows; the window then opens with the outcome, and closing it
// ends the program.
TEST_F(WindowTest, ProgramReportsItsCommandLineFileBeforeItsWindowOpens) {
    std::string broken = File("broken.wad", TruncatedWad());
    // The program path and the failing file are quoted; further.wad is an extra argument the
    // program must ignore.
    TChild program("\"" + ProgramPath() + "\" \"" + broken + "\" further.wad");
    ASSERT_TRUE(program.Started);

    HWND box = nullptr;
    // Waits until the box exists and is visible. The form exists by then but must still be hidden.
    ASSERT_TRUE(program.WaitUntil([&] { return (box = program.Window("#32770")) && IsWindowVisible(box); }));
    HWND form = program.Window("VornWadForm");
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(IsWindowVisible(form));
    EXPECT_EQ(WindowText(box), kTitle);
    EXPECT_EQ(WindowText(GetDlgItem(box, 0xFFFF)), "Read beyond end of file.");
    // The posted OK closes the box, after which the form is expected to show.
    PostMessageA(box, WM_COMMAND, IDOK, 0);

    ASSERT_TRUE(program.WaitUntil([&] { return IsWindowVisible(form) != FALSE; }));
    TScreen screen{form};
    EXPECT_EQ(screen.LabelText(), broken);
    EXPECT_EQ(LOWORD(SendMessageA(screen.StatusBar(), SB_GETTEXTLENGTHA, 1, 0)), 0);  // the status line is empty
    EXPECT_EQ(WindowText(form), kTitle);

    PostMessageA(form, WM_CLOSE, 0, 0);
    // Starts nonzero, so an unread exit code fails the check.
    DWORD exitCode = 1;
    EXPECT_TRUE(program.Ended(30000, exitCode));
    // Closing the window ends the program with exit code 0.
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace
