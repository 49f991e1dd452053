// The view's side of adding many hash rules at once.
#include "view/config_view.h"

HashRuleBatch CHtmlConfigView::AddHashRules(const std::vector<FileHashResult>& hashed) {
    // The whole batch is one step of the undo history.
    HashRuleBatch batch = open_.AddHashRules(hashed);
    if (batch.added == 0) return batch;
    DocumentChanged();
    int32_t firstAdded = 0;
    for (const HashRuleAddition& file : batch.files)
        if (file.result == HashRuleAddition::Added && firstAdded == 0)
            firstAdded = file.application;
    PostRefreshPage(firstAdded);
    ShowSelection(firstAdded, true, 0);
    return batch;
}
