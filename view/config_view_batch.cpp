// The view's side of adding many hash rules at once.
#include "config/config_manager.h"
#include "view/config_view.h"

HashRuleBatch CHtmlConfigView::AddHashRules(const std::vector<FileHashResult>& hashed) {
    if (!document_) return {};
    // The whole batch is one step of the undo history.
    history_.BeginStep(EditAction::Add);
    HashRuleBatch batch =
        ::AddHashRules(*document_, hashed, [this](const CRule& rule, std::wstring* refusal) {
            return history_.AddApplication(*document_, rule, refusal);
        });
    history_.EndStep();
    if (batch.added == 0) return batch;
    DocumentChanged();
    int32_t firstAdded = 0;
    for (const HashRuleAddition& file : batch.files)
        if (file.result == HashRuleAddition::Added && firstAdded == 0)
            firstAdded = file.application;
    scrollTo_ = firstAdded;
    PostRefreshPage(firstAdded);
    return batch;
}
