// Placeholder until the page generator lands.
#include "view/config_page.h"

#include "config/config_manager.h"

std::string MakeRowButton(int kind, int32_t app) {
    const std::string word = kind == ROW_BUTTON_EDIT ? "Edit" : "Delete";
    const std::string id = "btn" + word + std::to_string(app);
    return "<input type=\"button\" width= 80 height= 30 id=" + id + " value=\"" + word +
           "\" name=" + id + " style=\"float: right\">";
}

std::string BuildConfigPage(CConfigManager& document) {
    std::string page = "<HTML><BODY><input type=\"button\" height= 30 id=btnAdd value=\"Add "
                       "Privileged Application\" name=btnAdd>";
    const int32_t count = document.GetApplicationCount();
    page += "<p>Applications: " + std::to_string(count) + "</p>";
    for (int32_t i = 1; i <= count; ++i) {
        std::string name;
        document.GetAppName(i, name);
        page += "<p>" + name + MakeRowButton(ROW_BUTTON_EDIT, i) + MakeRowButton(ROW_BUTTON_DELETE, i) + "</p>";
    }
    return page + "</BODY></HTML>";
}
