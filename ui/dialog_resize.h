#pragma once
// Keeps a dialog's controls where they belong as the user resizes it: each control listed
// moves or grows by the change of the dialog's client size since it opened, and the members of
// a group share the change of width in proportion to their place and width in the group.
// Controls not listed keep their place. The dialog cannot be made smaller than it opened.
#include <wx/gdicmn.h>

#include <initializer_list>
#include <vector>

class wxWindow;

class DialogResizer {
public:
    enum Rule { kMoveX = 1, kMoveY = 2, kSizeX = 4, kSizeY = 8 };

    // Call once the controls stand at their opening places; binds the dialog's size event.
    void Start(wxWindow* dialog);
    void Add(int id, int rules);
    // The controls share the width change over the rectangle that holds them all.
    void AddWidthGroup(std::initializer_list<int> ids);
    // Lays the controls out for the dialog's current client size.
    void Apply();

private:
    struct Item {
        wxWindow* control;
        wxRect opening;
        int rules;
        int group;  // -1: none
    };
    void AddItem(int id, int rules, int group);

    wxWindow* dialog_ = nullptr;
    wxSize openingClient_;
    std::vector<Item> items_;
    std::vector<wxRect> groups_;
};

// Dialog units were measured against another system font: a label, check box or radio button
// whose text needs more room than its place gives is widened so that the text is never cut.
void WidenToFitText(wxWindow* control);
