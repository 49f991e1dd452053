#include "view/application_table.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>

#include <algorithm>
#include <climits>

#include "page/page_plan.h"
#include "platform/codepage.h"

namespace {

// The page's table: cellpadding=4, cellspacing=1, border=1, and wxHtml's border colours.
constexpr int kPadding = 4;
constexpr int kSpacing = 1;
constexpr int kBorder = 1;
constexpr int kTableTop = kBorder + kSpacing;  // first row's first line in the cell
const wxColour kLightBorder(0xC5, 0xC2, 0xC5);
const wxColour kDarkBorder(0x62, 0x61, 0x62);
const wxColour kHeaderBackground(0xEE, 0xF2, 0xF7);  // name and button rows
const wxColour kDetailBackground(0xF5, 0xF9, 0xFD);  // the rows between
constexpr int kFirstColumnPercent = 25;
// The find bar's match: its rows in the light yellow of a text marker, its block framed in a
// darker one, so it stands out while the rows keep their own text colours.
const wxColour kMarkedHeaderBackground(0xFF, 0xE8, 0x80);
const wxColour kMarkedDetailBackground(0xFF, 0xF4, 0xBF);
const wxColour kMarkedFrame(0xC8, 0x96, 0x00);
// The selected application: light blue rows in a blue frame. On a marked block the frame is the
// selection's and the rows keep the mark's yellow, so both show.
const wxColour kSelectedHeaderBackground(0xC6, 0xDB, 0xF7);
const wxColour kSelectedDetailBackground(0xE2, 0xEC, 0xFB);
const wxColour kSelectedFrame(0x2A, 0x5D, 0xB0);

// Drawing libraries lose precision at coordinates in the millions, where the rows of a large page
// stand. While it lives, the cell draws with coordinates shift lines smaller, and the device
// origin makes up for it.
class ShiftedOrigin {
public:
    ShiftedOrigin(wxDC& dc, int shift) : dc_(dc), origin_(dc.GetDeviceOrigin()) {
        dc.SetDeviceOrigin(origin_.x, origin_.y + shift);
    }
    ~ShiftedOrigin() { dc_.SetDeviceOrigin(origin_.x, origin_.y); }

private:
    wxDC& dc_;
    wxPoint origin_;
};

// Text for the screen: never invalid text, and control characters (a lone line feed can stand in
// a value) as their visible pictures, so a value stays on its one line.
wxString ScreenText(const std::string& bytes) {
    std::wstring text = platform::DocumentToDisplay(bytes);
    for (wchar_t& c : text)
        if (c < 0x20) c = static_cast<wchar_t>(0x2400 + c);
    return wxString(text);
}

wxString Fit(wxDC& dc, const wxString& text, int width, wxEllipsizeMode mode) {
    if (text.empty() || dc.GetTextExtent(text).x <= width) return text;
    return wxControl::Ellipsize(text, dc, mode, std::max(width, 0), wxELLIPSIZE_FLAGS_NONE);
}

}  // namespace

// The fills and lines of the rows in view, each colour drawn in one go: a frame then costs a
// handful of drawing calls rather than a dozen for every row.
class ApplicationTableCell::RowPainter {
public:
    void Fill(const wxRect& rect, const wxColour& colour) { fills_[Slot(colour)].push_back(rect); }
    // A cell's inset border, as wxHtml draws a table cell's: the first colour top and left.
    void Border(const wxRect& r, const wxColour& topLeft, const wxColour& bottomRight) {
        Line(topLeft, {r.x, r.y}, {r.x, r.y + r.height - 1});
        Line(topLeft, {r.x, r.y}, {r.x + r.width, r.y});
        Line(bottomRight, {r.x + r.width - 1, r.y}, {r.x + r.width - 1, r.y + r.height - 1});
        Line(bottomRight, {r.x, r.y + r.height - 1}, {r.x + r.width, r.y + r.height - 1});
    }
    void Line(const wxColour& colour, const wxPoint& from, const wxPoint& to) {
        lines_[Slot(colour)].emplace_back(from, to);
    }

    void DrawOn(wxDC& dc) {
        // Every fill before every line: a cell's background must not cover its neighbour's
        // border.
        for (const bool lines : {false, true}) {
            for (size_t slot = 0; slot < colours_.size(); ++slot) {
                if (wxGraphicsContext* gc = dc.GetGraphicsContext())
                    DrawWithPath(*gc, slot, lines);
                else
                    DrawOneByOne(dc, slot, lines);
            }
        }
    }

private:
    size_t Slot(const wxColour& colour) {
        for (size_t slot = 0; slot < colours_.size(); ++slot)
            if (colours_[slot] == colour) return slot;
        colours_.push_back(colour);
        fills_.emplace_back();
        lines_.emplace_back();
        return colours_.size() - 1;
    }

    // The same fills and strokes as wxDC's DrawRectangle and DrawLine make, gathered in a path.
    void DrawWithPath(wxGraphicsContext& gc, size_t slot, bool lines) {
        if (lines ? lines_[slot].empty() : fills_[slot].empty()) return;
        wxGraphicsPath path = gc.CreatePath();
        if (lines) {
            for (const auto& [from, to] : lines_[slot]) {
                path.MoveToPoint(from.x, from.y);
                path.AddLineToPoint(to.x, to.y);
            }
            gc.SetPen(wxPen(colours_[slot]));
            gc.StrokePath(path);
        } else {
            for (const wxRect& r : fills_[slot]) path.AddRectangle(r.x, r.y, r.width, r.height);
            gc.SetPen(*wxTRANSPARENT_PEN);
            gc.SetBrush(wxBrush(colours_[slot]));
            gc.FillPath(path);
        }
    }

    void DrawOneByOne(wxDC& dc, size_t slot, bool lines) {
        if (lines) {
            dc.SetPen(wxPen(colours_[slot]));
            for (const auto& [from, to] : lines_[slot]) dc.DrawLine(from, to);
        } else {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(colours_[slot]));
            for (const wxRect& rect : fills_[slot]) dc.DrawRectangle(rect);
        }
    }

    std::vector<wxColour> colours_;
    std::vector<std::vector<wxRect>> fills_;
    std::vector<std::vector<std::pair<wxPoint, wxPoint>>> lines_;
};

ApplicationTableCell::ApplicationTableCell(CHtmLayoutWindowEx& host, const CConfigManager& document,
                                           const PagePlan& plan)
    : host_(host),
      document_(document),
      plan_(plan),
      font_(host.PageFont(false)),
      boldFont_(host.PageFont(true)) {
    wxClientDC dc(&host);
    for (const wxFont& font : {font_, boldFont_}) {
        dc.SetFont(font);
        textHeight_ = std::max(textHeight_, dc.GetTextExtent("H").y);
    }
}

// ---- geometry ----

struct ApplicationTableCell::Geometry {
    static int RowHeight(PageRowKind kind, int textHeight) {
        switch (kind) {
            case PageRowKind::Spacer:
                return 2 * kPadding;
            // The buttons stand in a paragraph, one line below the cell's top.
            case PageRowKind::Buttons:
                return 2 * kPadding + textHeight + kRowButtonHeight;
            default:
                return 2 * kPadding + textHeight;
        }
    }
    static int Pitch(PageRowKind kind, int textHeight) {
        return RowHeight(kind, textHeight) + kSpacing;
    }
    // A block without command lines: spacer, four text rows, buttons.
    static int FixedBlock(int textHeight) {
        return Pitch(PageRowKind::Spacer, textHeight) + 4 * Pitch(PageRowKind::Name, textHeight) +
               Pitch(PageRowKind::Buttons, textHeight);
    }
};

int64_t ApplicationTableCell::BlockTop(int32_t app) const {
    return kTableTop + static_cast<int64_t>(app - 1) * Geometry::FixedBlock(textHeight_) +
           plan_.CommandLineRowsBefore(app) *
               Geometry::Pitch(PageRowKind::CommandLine, textHeight_);
}

int ApplicationTableCell::RowTop(int32_t index) const {
    // After the spacer every row up to the buttons is one text row high.
    if (index == 0) return 0;
    return Geometry::Pitch(PageRowKind::Spacer, textHeight_) +
           (index - 1) * Geometry::Pitch(PageRowKind::Name, textHeight_);
}

int32_t ApplicationTableCell::BlockAt(int64_t line) const {
    int32_t first = 1, last = plan_.BlockCount();
    while (first < last) {  // the last block whose top is at or above line
        const int32_t middle = first + (last - first + 1) / 2;
        if (BlockTop(middle) <= line)
            first = middle;
        else
            last = middle - 1;
    }
    return first;
}

void ApplicationTableCell::Layout(int width) {
    m_Width = width;
    const int32_t blocks = plan_.BlockCount();
    const int64_t height = blocks > 0 ? BlockTop(blocks + 1) + kBorder : 0;
    // Beyond what a window can scroll to; no document the console opens comes near it.
    m_Height = static_cast<int>(std::min<int64_t>(height, INT_MAX / 2));
    wxHtmlCell::Layout(width);
}

wxRect ApplicationTableCell::LabelCell(int top, const PageRow& row) const {
    const int inner = std::max(m_Width - 2 * kBorder - 3 * kSpacing, 0);
    return wxRect(GetAbsPos().x + kBorder + kSpacing, top, inner * kFirstColumnPercent / 100,
                  Geometry::RowHeight(row.kind, textHeight_));
}

wxRect ApplicationTableCell::ValueCell(int top, const PageRow& row) const {
    const wxRect label = LabelCell(top, row);
    const int inner = std::max(m_Width - 2 * kBorder - 3 * kSpacing, 0);
    return wxRect(label.GetRight() + 1 + kSpacing, top, inner - label.width, label.height);
}

int32_t ApplicationTableCell::ApplicationAtLine(int y) const {
    const int64_t line = static_cast<int64_t>(y) - GetAbsPos().y;
    const int32_t blocks = plan_.BlockCount();
    if (blocks == 0 || line < kTableTop || line >= BlockTop(blocks + 1)) return 0;
    return BlockAt(line);
}

wxRect ApplicationTableCell::BlockRect(int32_t app) const {
    const int top = GetAbsPos().y + static_cast<int>(BlockTop(app));
    return wxRect(GetAbsPos().x, top, m_Width, static_cast<int>(BlockTop(app + 1) - BlockTop(app)));
}

wxRect ApplicationTableCell::RowButtonRect(int32_t app, int kind) const {
    const int32_t lines = plan_.CommandLineRows(app);
    const int32_t index = BlockRowCount(lines) - 1;
    const int top = GetAbsPos().y + static_cast<int>(BlockTop(app)) + RowTop(index);
    const wxRect cell = ValueCell(top, BlockRow(index, lines));
    // Delete stands at the cell's right edge, Edit just left of it.
    const int deleteX = cell.GetRight() + 1 - kPadding - kRowButtonWidth;
    const int x = kind == ROW_BUTTON_DELETE ? deleteX : deleteX - kRowButtonWidth;
    return wxRect(x, top + kPadding + textHeight_, kRowButtonWidth, kRowButtonHeight);
}

template <typename Visit>
void ApplicationTableCell::ForEachRowBetween(int top, int bottom, Visit visit) const {
    const int32_t blocks = plan_.BlockCount();
    if (blocks == 0) return;
    for (int32_t app = BlockAt(std::max(top, 0)); app <= blocks; ++app) {
        const int64_t blockTop = BlockTop(app);
        if (blockTop >= bottom) return;
        const int32_t lines = plan_.CommandLineRows(app);
        const int32_t rows = BlockRowCount(lines);
        int32_t index = 0;
        if (blockTop < top) {  // start at the row that holds line top
            const int64_t offset =
                top - blockTop - Geometry::Pitch(PageRowKind::Spacer, textHeight_);
            if (offset >= 0)
                index = static_cast<int32_t>(std::min<int64_t>(
                    1 + offset / Geometry::Pitch(PageRowKind::Name, textHeight_), rows - 1));
        }
        for (; index < rows; ++index) {
            const int64_t rowTop = blockTop + RowTop(index);
            if (rowTop >= bottom) return;
            visit(app, BlockRow(index, lines), static_cast<int>(rowTop));
        }
    }
}

// ---- what the rows show ----

ShownRow ApplicationTableCell::MakeShownRow(wxDC& dc, int32_t app, const PageRow& row,
                                            int top) const {
    ShownRow shown;
    shown.app = app;
    shown.row = row;
    shown.labelRect = LabelCell(top, row);
    shown.valueRect = ValueCell(top, row);
    shown.rect = wxRect(shown.labelRect.GetTopLeft(), shown.valueRect.GetBottomRight());
    if (row.kind == PageRowKind::Spacer || row.kind == PageRowKind::Buttons) return shown;

    dc.SetFont(row.kind == PageRowKind::Name ? boldFont_ : font_);
    shown.label = Fit(dc, RowLabel(row), shown.labelRect.width - 2 * kPadding, wxELLIPSIZE_END);
    shown.fullValue = ScreenText(RowValue(document_, app, row));
    shown.value =
        Fit(dc, shown.fullValue, shown.valueRect.width - 2 * kPadding, wxELLIPSIZE_MIDDLE);
    return shown;
}

std::vector<ShownRow> ApplicationTableCell::RowsBetween(int top, int bottom) const {
    std::vector<ShownRow> rows;
    wxClientDC dc(&host_);
    const int origin = GetAbsPos().y;
    ForEachRowBetween(top - origin, bottom - origin,
                      [&](int32_t app, const PageRow& row, int rowTop) {
                          const ShownRow shown = MakeShownRow(dc, app, row, origin + rowTop);
                          if (shown.rect.GetBottom() >= top) rows.push_back(shown);
                      });
    return rows;
}

std::optional<wxString> ApplicationTableCell::ShortenedValueAt(const wxPoint& point) const {
    for (const ShownRow& shown : RowsBetween(point.y, point.y + 1))
        if (shown.valueRect.Contains(point) && shown.value != shown.fullValue)
            return shown.fullValue;
    return std::nullopt;
}

// ---- buttons ----

std::optional<PageButton> ApplicationTableCell::FindButton(const wxString& name) const {
    int kind = 0;
    int32_t app = 0;
    if (!ParseRowButtonName(name.utf8_string(), kind, app) || app > plan_.BlockCount())
        return std::nullopt;
    return PageButton{name, wxString(std::string(RowButtonCaption(kind))), RowButtonRect(app, kind),
                      true};
}

std::optional<PageButton> ApplicationTableCell::ButtonAt(const wxPoint& point) const {
    if (plan_.BlockCount() == 0) return std::nullopt;
    const int32_t app = BlockAt(point.y - GetAbsPos().y);
    // A point inside one button is that button's, even where the extra pixel of its neighbour
    // reaches; then the page's order: Delete before Edit.
    for (const bool strict : {true, false}) {
        for (const int kind : {ROW_BUTTON_DELETE, ROW_BUTTON_EDIT}) {
            const wxRect rect = RowButtonRect(app, kind);
            if (strict ? rect.Contains(point) : HitsButton(rect, point))
                return PageButton{wxString(RowButtonName(kind, app)),
                                  wxString(std::string(RowButtonCaption(kind))), rect, true};
        }
    }
    return std::nullopt;
}

// ---- drawing ----

void ApplicationTableCell::Draw(wxDC& dc, int x, int y, int viewTop, int viewBottom,
                                wxHtmlRenderingInfo&) {
    if (plan_.BlockCount() == 0) return;
    const int origin = y + m_PosY;
    const int shift = std::max(viewTop, origin);
    ShiftedOrigin shifted(dc, shift);
    const wxFont oldFont = dc.GetFont();

    std::vector<ShownRow> rows;
    ForEachRowBetween(viewTop - origin, viewBottom - origin + 1,
                      [&](int32_t app, const PageRow& row, int rowTop) {
                          rows.push_back(MakeShownRow(dc, app, row, origin + rowTop));
                      });
    // Cells do not overlap: all backgrounds and borders first, then what stands on them.
    RowPainter painter;
    for (const ShownRow& shown : rows) PaintCells(painter, shown, shift);
    PaintTableBorder(painter, wxRect(x + m_PosX, origin, m_Width, m_Height), viewTop, viewBottom,
                     shift);
    painter.DrawOn(dc);
    dc.SetTextForeground(*wxBLACK);
    for (const ShownRow& shown : rows) DrawContent(dc, shown, shift);
    dc.SetFont(oldFont);
}

void ApplicationTableCell::PaintCells(RowPainter& painter, const ShownRow& shown, int shift) const {
    const PageRowKind kind = shown.row.kind;
    const bool header = kind == PageRowKind::Name || kind == PageRowKind::Buttons;
    const bool marked = shown.app == marked_;
    const bool selected = shown.app == selected_;
    for (wxRect cell : {shown.labelRect, shown.valueRect}) {
        cell.y -= shift;
        if (kind == PageRowKind::Spacer) {
            painter.Border(cell, kDarkBorder, kLightBorder);
            continue;
        }
        painter.Fill(cell, BlockBackground(shown.app, header));
        if (selected)
            painter.Border(cell, kSelectedFrame, kSelectedFrame);
        else if (marked)
            painter.Border(cell, kMarkedFrame, kMarkedFrame);
        else
            painter.Border(cell, kDarkBorder, kLightBorder);
    }
}

wxColour ApplicationTableCell::BlockBackground(int32_t app, bool header) const {
    if (app == marked_) return header ? kMarkedHeaderBackground : kMarkedDetailBackground;
    if (app == selected_) return header ? kSelectedHeaderBackground : kSelectedDetailBackground;
    return header ? kHeaderBackground : kDetailBackground;
}

void ApplicationTableCell::DrawContent(wxDC& dc, const ShownRow& shown, int shift) {
    const PageRowKind kind = shown.row.kind;
    if (kind == PageRowKind::Buttons) {
        for (const int button : {ROW_BUTTON_EDIT, ROW_BUTTON_DELETE}) {
            const wxRect onPage = RowButtonRect(shown.app, button);
            host_.DrawButtonOn(dc, wxRect(onPage.x, onPage.y - shift, onPage.width, onPage.height),
                               wxString(std::string(RowButtonCaption(button))),
                               host_.PageButtonFlags(onPage, true),
                               BlockBackground(shown.app, true));
        }
        return;
    }
    if (kind == PageRowKind::Spacer) return;
    dc.SetFont(kind == PageRowKind::Name ? boldFont_ : font_);
    const int textTop = shown.valueRect.y - shift + kPadding;
    dc.DrawText(shown.label,
                shown.labelRect.GetRight() + 1 - kPadding - dc.GetTextExtent(shown.label).x,
                textTop);
    dc.DrawText(shown.value, shown.valueRect.x + kPadding, textTop);
}

void ApplicationTableCell::PaintTableBorder(RowPainter& painter, const wxRect& table, int viewTop,
                                            int viewBottom, int shift) const {
    // Only what is in view: the table can be millions of lines high.
    const int top = std::max(table.y, viewTop - 1);
    const int bottom = std::min(table.GetBottom(), viewBottom + 1);
    if (top > bottom) return;
    const int left = table.x, right = table.GetRight();
    painter.Line(kLightBorder, {left, top - shift}, {left, bottom + 1 - shift});
    if (top == table.y) painter.Line(kLightBorder, {left, top - shift}, {right + 1, top - shift});
    painter.Line(kDarkBorder, {right, top - shift}, {right, bottom + 1 - shift});
    if (bottom == table.GetBottom())
        painter.Line(kDarkBorder, {left, bottom - shift}, {right + 1, bottom - shift});
}
