#pragma once
// Helpers for window tests. Include this header instead of <wx/testing.h>: it points
// wxTEST_DIALOG at a hook that turns an unexpected dialog into a test failure answered Cancel,
// so a headless run never hangs on a modal window.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

#include "ui/message_box.h"

// What an expectation answers when the dialog is to be shown modally after all, a script of its
// own driving it from inside its loop (tests/gui/dlg_testing.h).
constexpr int kShowModally = -1000;

// Whether a modal dialog is still waiting for an answer. EndModal hides the dialog at once, but
// wxMSW keeps it modal until its loop has returned, which is after the caller's script.
inline bool IsOpen(const wxDialog& dialog) { return dialog.IsModal() && dialog.IsShown(); }

class GTestModalHook : public wxTestingModalHook {
public:
    GTestModalHook(const char* file, int line, const char* func)
        : wxTestingModalHook(file, line, func) {}

protected:
    int Enter(wxDialog* dialog) override {
        const int result = wxTestingModalHook::Enter(dialog);
        if (result == kShowModally) return wxID_NONE;
        return result == wxID_NONE ? wxID_CANCEL : result;
    }
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message.utf8_string(); }
};

// Expects a message box with exactly this text, and answers it with answer (wxID_OK, wxID_YES,
// wxID_NO, wxID_CANCEL).
class ExpectMessage : public wxExpectModalBase<MessageBoxDialog, ExpectMessage> {
public:
    ExpectMessage(const wxString& text, int answer = wxID_OK) : text_(text), answer_(answer) {}

protected:
    int OnInvoked(MessageBoxDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage().utf8_string(), text_.utf8_string());
        EXPECT_EQ(dialog->GetTitle().utf8_string(), "Velmora Professional");
        return answer_;
    }

private:
    wxString text_;
    int answer_;
};

// Expects a message box, hands it to look (which may note what it shows and where) and answers
// what look returns.
class ExpectMessageBox : public wxExpectModalBase<MessageBoxDialog, ExpectMessageBox> {
public:
    explicit ExpectMessageBox(std::function<int(MessageBoxDialog&)> look)
        : look_(std::move(look)) {}

protected:
    int OnInvoked(MessageBoxDialog* dialog) const override { return look_(*dialog); }

private:
    std::function<int(MessageBoxDialog&)> look_;
};

class wxHtmlCell;
class wxHtmlWindow;
class wxImage;
class wxRect;
// The first cell of a page, depth first from cell, for which match is true; null when none.
const wxHtmlCell* FindCell(const wxHtmlCell* cell,
                           const std::function<bool(const wxHtmlCell&)>& match);
// Draws the part pageRect (page coordinates) of window's page as the window paints it.
wxImage RenderPage(const wxHtmlWindow& window, const wxRect& pageRect);

// Runs wx events until done() is true or timeout passes; returns done().
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
// Runs the pending wx events (a few rounds, so posted events that post again also run).
void PumpEvents();

// Captures the addresses the program would open in a browser while it lives.
class CapturedUrls {
public:
    CapturedUrls();
    ~CapturedUrls();
    const std::vector<std::string>& Urls() const { return urls_; }

private:
    std::vector<std::string> urls_;
};
