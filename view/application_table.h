#pragma once
// The table of application blocks of the configuration page, as the last cell of the engine's
// page. Only the rows in view are read from the document and drawn, so a page of 80,000
// applications costs no more to show, scroll or change than a page of ten: its height comes from
// the page plan (every row of a kind has the same height), not from laying the rows out.
//
// It draws the rows of the page text's table the way wxHtml lays that table out (borders,
// spacing, padding, colours, fonts), with the two columns at a quarter and three quarters of the
// width in every block. A value too long for its cell is shortened in the middle and shown whole
// as a tool tip; the row buttons stand at the right edge of the table at any width.
#include <wx/html/htmlcell.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "page/page_rows.h"
#include "ui/engine_host.h"

class CConfigManager;
class PagePlan;

// A row as the table shows it.
struct ShownRow {
    int32_t app = 0;
    PageRow row{PageRowKind::Spacer};
    wxString label;      // as drawn
    wxString value;      // as drawn: shortened when it does not fit its cell
    wxString fullValue;  // the whole value as text for the screen
    wxRect rect;         // page coordinates: the row's two cells
    wxRect labelRect;    // page coordinates: each cell
    wxRect valueRect;
};

class ApplicationTableCell : public wxHtmlCell, public PageButtonSource {
public:
    // document and plan must outlive the cell's use; the view replaces the cell whenever it
    // replaces either.
    ApplicationTableCell(CHtmLayoutWindowEx& host, const CConfigManager& document,
                         const PagePlan& plan);

    void Layout(int width) override;
    void Draw(wxDC& dc, int x, int y, int viewTop, int viewBottom,
              wxHtmlRenderingInfo& info) override;

    std::optional<PageButton> FindButton(const wxString& name) const override;
    std::optional<PageButton> ButtonAt(const wxPoint& point) const override;

    // The rows that stand wholly or partly between the page lines top and bottom.
    std::vector<ShownRow> RowsBetween(int top, int bottom) const;
    // The whole text of a shortened value under point (page coordinates).
    std::optional<wxString> ShortenedValueAt(const wxPoint& point) const;
    // The rectangle of application app's block, page coordinates.
    wxRect BlockRect(int32_t app) const;
    // The application whose block holds page line y; 0 above or below the table.
    int32_t ApplicationAtLine(int y) const;
    // The block drawn marked (the find bar's match); 0 for none.
    void SetMarkedApplication(int32_t app) { marked_ = app; }
    int32_t MarkedApplication() const { return marked_; }
    // The block drawn selected, in other colours than the mark (a block can be both); 0 for none.
    void SetSelectedApplication(int32_t app) { selected_ = app; }
    int32_t SelectedApplication() const { return selected_; }

private:
    struct Geometry;
    class RowPainter;
    // Calls visit(app, index, row, top) for each row between the cell lines top and bottom;
    // top is the row's first line in the cell.
    template <typename Visit>
    void ForEachRowBetween(int top, int bottom, Visit visit) const;
    int64_t BlockTop(int32_t app) const;
    // Where row index of a block starts, from the block's first line.
    int RowTop(int32_t index) const;
    int32_t BlockAt(int64_t line) const;
    // The row's two cells, the label's and the value's, in page coordinates.
    wxRect LabelCell(int top, const PageRow& row) const;
    wxRect ValueCell(int top, const PageRow& row) const;
    wxRect RowButtonRect(int32_t app, int kind) const;
    ShownRow MakeShownRow(wxDC& dc, int32_t app, const PageRow& row, int top) const;
    // Each draws shift lines higher than the row stands on the page (see ShiftedOrigin).
    void PaintCells(RowPainter& painter, const ShownRow& shown, int shift) const;
    void DrawContent(wxDC& dc, const ShownRow& shown, int shift);
    // The fill of app's name and button rows (header) or of the rows between.
    wxColour BlockBackground(int32_t app, bool header) const;
    void PaintTableBorder(RowPainter& painter, const wxRect& table, int viewTop, int viewBottom,
                          int shift) const;

    CHtmLayoutWindowEx& host_;
    const CConfigManager& document_;
    const PagePlan& plan_;
    wxFont font_;
    wxFont boldFont_;
    int textHeight_ = 0;
    int32_t marked_ = 0;
    int32_t selected_ = 0;
};
