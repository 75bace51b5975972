// The one-window program: start the application, create the main form (its
// create event runs the command-line file), then handle messages until closed.
#include "Application.h"
#include "VornWadPellmar_Main.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    gui::Application.Initialize();
    gui::Application.Title = "Vorn Wad to Pellmar Compatibility Tool v2.0";
    gui::Application.Dispatch([] { gui::Application.CreateForm<TVornWadPellmarMain>(); });
    gui::Application.Run();
    return 0;
}
