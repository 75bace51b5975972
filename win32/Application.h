// The application object: start-up, the message loop, the one place where
// failures of dispatched events and messages are reported, and the process
// services the forms ask for.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "WadError.h"
#include "Win32.h"

namespace gui {

class TForm;

enum class TFileDialogKind { Open, Save };

// Shows a file dialog modally; true when the user confirmed a file. The
// default runs the system's dialog; tests put a double here.
using TFileDialogRunner = std::function<bool(TFileDialogKind, OPENFILENAMEA&)>;

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();

    // Taskbar text and caption of the error box.
    std::string Title;

    // Creates a form and, for the first one, makes it the main form, whose
    // closing ends the message loop.
    template <class TDerived>
    TDerived& CreateForm();
    TForm* MainForm() const { return MainForm_; }

    // Shows the main form and handles messages until it is closed.
    void Run();
    // Handles the messages already waiting and returns; never waits.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return Terminated_; }

    // Runs one event or message handler; a failure that leaves it is shown
    // in the standard error box, and the application carries on.
    template <class THandler>
    void Dispatch(THandler&& handler) noexcept;
    void ShowException(const std::string& message);

    // The command line: argument 0 is the executable's own path.
    int ParamCount() const;
    std::string ParamStr(int index) const;
    void SetParams(std::vector<std::string> params);

    TFileDialogRunner FileDialogRunner;

private:
    void HandleMessage(MSG& message);
    bool IsShortCut(const MSG& message);
    void AddForm(std::unique_ptr<TForm> form);

    std::vector<std::unique_ptr<TForm>> Forms_;
    TForm* MainForm_ = nullptr;
    bool Terminated_ = false;
    std::vector<std::string> Params_;
};

extern TApplication Application;

template <class THandler>
void TApplication::Dispatch(THandler&& handler) noexcept {
    try {
        handler();
    } catch (const wad::EWadError& failure) {
        ShowException(failure.Message());
    } catch (const std::bad_alloc&) {
        ShowException(wad::FailureMessage(wad::TFailure::OutOfMemory));
    } catch (const std::exception& failure) {
        ShowException(failure.what());
    }
}

}  // namespace gui

#include "Form.h"

namespace gui {

template <class TDerived>
TDerived& TApplication::CreateForm() {
    auto form = NewForm<TDerived>();
    TDerived& created = *form;
    AddForm(std::move(form));
    return created;
}

}  // namespace gui
