// Until documents can be edited the commands have nothing to act on, and nothing is ever
// unsaved, so closing always goes ahead.
#include "app/document_commands.h"

namespace {
class NoDocumentCommands final : public DocumentCommands {
public:
    void New() override {}
    void Open() override {}
    void Save() override {}
    void SaveAs() override {}
    bool QuerySaveChanges() override { return true; }
};
}  // namespace

std::unique_ptr<DocumentCommands> MakeDocumentCommands(CMainFrame&, CHtmLayoutWindowEx&) {
    return std::make_unique<NoDocumentCommands>();
}
