/*
 * Implements the window-test helpers: a depth-first search over wxHtml cells, an off-screen
 * drawing of part of an HTML page into an image, event pumping with and without a deadline, and
 * capture of URLs while a CapturedUrls lives.
 */
#include "tests/gui/gui_test_support.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <thread>

#include "ui/help.h"

const wxHtmlCell* FindCell(const wxHtmlCell* cell,
                           const std::function<bool(const wxHtmlCell&)>& match) {
    // Each cell's children are searched before its next sibling, so the first match in page order
    // wins.
    for (; cell; cell = cell->GetNext()) {
        if (match(*cell)) return cell;
        if (const wxHtmlCell* inner = FindCell(cell->GetFirstChild(), match)) return inner;
    }
    return nullptr;
}

wxImage RenderPage(const wxHtmlWindow& window, const wxRect& pageRect) {
    wxBitmap bitmap(pageRect.GetSize());
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Shifting the origin by the rectangle's corner puts page point (x, y) at bitmap (0, 0);
        // for a rectangle at y 1200, page row 1200 lands on the bitmap's top row.
        dc.SetDeviceOrigin(-pageRect.x, -pageRect.y);
        wxDefaultHtmlRenderingStyle style;
        wxHtmlRenderingInfo info;
        info.SetStyle(&style);
        // Only cells between the rectangle's top and bottom are drawn, which keeps this cheap on a
        // page of thousands of rows.
        window.GetInternalRepresentation()->Draw(dc, 0, 0, pageRect.y, pageRect.GetBottom(), info);
    }
    // The DC's scope has ended here, so the bitmap is no longer selected into it when it is
    // converted.
    return bitmap.ConvertToImage();
}

void PumpEvents() {
    // Five rounds, so events posted by handlers that ran in an earlier round also get dispatched.
    for (int round = 0; round < 5; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // done() is checked before the deadline, so a condition already true returns true without
        // pumping at all.
        if (std::chrono::steady_clock::now() > deadline) return false;
        PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

CapturedUrls::CapturedUrls() {
    // While this object lives, each address handed to the opener is appended to urls_ instead of
    // being opened.
    SetUrlOpener([this](const std::string& url) { urls_.push_back(url); });
}

CapturedUrls::~CapturedUrls() { SetUrlOpener(nullptr); }
