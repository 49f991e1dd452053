/*
 * Start records the dialog's opening client size and hooks its size event, and Add and
 * AddWidthGroup record each control's opening rectangle. Every resize then works out all
 * rectangles afresh from those opening values, never from the current ones, so rounding never
 * builds up.
 */
#include "ui/dialog_resize.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>

void DialogResizer::Start(wxWindow* dialog) {
    dialog_ = dialog;
    openingClient_ = dialog->GetClientSize();
    // Not wxDynamicCast: it casts down before it checks the class, undefined for another class.
    if (auto* topLevel = dynamic_cast<wxTopLevelWindow*>(dialog)) {
        topLevel->SetMinClientSize(openingClient_);
    }
    dialog->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Apply();
        // Skip lets the size event go on to the window's own handling as well.
        event.Skip();
    });
}

void DialogResizer::Add(int id, int rules) { AddItem(id, rules, -1); }

void DialogResizer::AddWidthGroup(std::initializer_list<int> ids) {
    const int group = static_cast<int>(groups_.size());
    wxRect bounds;
    for (const int id : ids) {
        AddItem(id, kSizeX, group);
        // An empty wxRect starts the union with the first member's rectangle; the bounds end up
        // spanning every member of the group.
        bounds = bounds.IsEmpty() ? items_.back().opening : bounds.Union(items_.back().opening);
    }
    groups_.push_back(bounds);
}

void DialogResizer::AddItem(int id, int rules, int group) {
    wxWindow* control = dialog_ ? dialog_->FindWindow(id) : nullptr;
    wxCHECK_RET(control, "a resized control must exist, and Start come first");
    items_.push_back(Item{control, control->GetRect(), rules, group});
}

void DialogResizer::Apply() {
    if (!dialog_) return;
    const wxSize client = dialog_->GetClientSize();
    // A window manager may ignore the minimum size; never squeeze controls below their opening.
    const int dx = std::max(0, client.x - openingClient_.x);
    const int dy = std::max(0, client.y - openingClient_.y);
    for (const Item& item : items_) {
        wxRect rect = item.opening;
        if (item.group >= 0) {
            const wxRect& bounds = groups_[static_cast<size_t>(item.group)];
            // The max keeps a group of zero width from dividing by zero.
            const int width = std::max(1, bounds.width);
            // Example: a group 100 wide at x 10 with dx 50. A member at x 60, 50 wide, moves to 10
            // + 50*150/100 = 85 and grows to 75.
            rect.x = bounds.x + (item.opening.x - bounds.x) * (width + dx) / width;
            rect.width = item.opening.width * (width + dx) / width;
        } else {
            if (item.rules & kMoveX) rect.x += dx;
            if (item.rules & kSizeX) rect.width += dx;
        }
        if (item.rules & kMoveY) rect.y += dy;
        if (item.rules & kSizeY) rect.height += dy;
        // Controls already in place are left alone.
        if (rect != item.control->GetRect()) item.control->SetSize(rect);
    }
}

void WidenToFitText(wxWindow* control) {
    const int needed = control->GetBestSize().x;
    if (needed > control->GetSize().x) control->SetSize(needed, control->GetSize().y);
}
