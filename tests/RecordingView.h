// A view that writes down every effect of the workflow, in order, so a test
// can compare the whole sequence a run produced.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Workflow.h"

namespace wadtest {

class RecordingView final : public wad::TWadView {
public:
    void SetLook(wad::TLook look) override {
        Look = look;
        Effects.push_back(look == wad::TLook::Dimmed ? "look dimmed" : "look normal");
    }
    void SetLabel(const std::string& text) override {
        Label = text;
        Effects.push_back("label " + text);
    }
    void SetStatusLine(const std::string& text) override {
        StatusLine = text;
        Effects.push_back("status [" + text + "]");
    }
    void AlertSound() override { Effects.push_back("alert"); }
    void PumpMessages() override {
        Effects.push_back("pump");
        if (OnPump) std::exchange(OnPump, nullptr)();  // once, like a queued drop
    }

    std::vector<std::string> Effects;
    wad::TLook Look = wad::TLook::Dimmed;
    std::string Label = "None";
    std::string StatusLine;
    std::function<void()> OnPump;  // input waiting in the queue at the next pump
};

// The effect sequences of the outcomes, as the workflow must produce them.
inline std::vector<std::string> InvalidPathEffects() {
    return {"look dimmed", "label Invalid File", "status [ Invalid file or incorrect Extension]", "alert", "pump"};
}

// Everything up to the load: the status cleared and painted before the work.
inline std::vector<std::string> StartEffects(const std::string& path) {
    return {"status []", "pump", "look normal", "label " + path};
}

inline std::vector<std::string> EndedWith(const std::string& path, std::vector<std::string> last) {
    auto effects = StartEffects(path);
    effects.insert(effects.end(), last.begin(), last.end());
    return effects;
}

inline std::vector<std::string> LoadRefusedEffects(const std::string& path) {
    return EndedWith(path, {"status [ I/O Error: File not Loaded.]", "alert", "pump"});
}

inline std::vector<std::string> SaveRefusedEffects(const std::string& path) {
    return EndedWith(path, {"status [ I/O Error: File not Saved.]", "alert", "pump"});
}

inline std::vector<std::string> SavedEffects(const std::string& path) {
    return EndedWith(path, {"status [ Wad Loaded, Fixed & Saved Successfully]", "pump"});
}

}  // namespace wadtest
