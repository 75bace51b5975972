// The command-line tool's side of the workflow's five effects: it keeps the
// status line for the line printed after each file. No look, no sound.
#pragma once

#include <string>

#include "Workflow.h"

namespace vornwad {

class TConsoleView final : public wad::TWadView {
public:
    void SetLook(wad::TLook) override {}
    void SetLabel(const std::string&) override {}
    void SetStatusLine(const std::string& text) override { StatusLine_ = text; }
    void AlertSound() override {}
    void PumpMessages() override {}

    const std::string& StatusLine() const { return StatusLine_; }

private:
    std::string StatusLine_;
};

}  // namespace vornwad
