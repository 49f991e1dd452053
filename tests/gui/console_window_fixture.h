#pragma once
// The fixture of the tests that drive the whole console window: a main frame shown without a key
// search, destroyed afterwards without the save-changes question.
#include <gtest/gtest.h>
#include <wx/weakref.h>

#include "app/document_commands.h"
#include "app/main_frame.h"
#include "tests/gui/gui_test_support.h"
#include "view/config_view.h"

class ConsoleWindowTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new CMainFrame([](KeyRecord&) {});
        frame_->Show();
        PumpEvents();
    }
    void TearDown() override {
        if (frame_) {
            View().SetModified(false);
            frame_->Destroy();
        }
        PumpEvents();
    }

    CHtmlConfigView& View() { return frame_->View(); }
    DocumentCommands& Commands() { return frame_->Commands(); }

    wxWeakRef<CMainFrame> frame_;
};
