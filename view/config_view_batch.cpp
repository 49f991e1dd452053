// The view's side of adding many hash rules at once.
#include "config/config_manager.h"
#include "view/config_view.h"

HashRuleBatch CHtmlConfigView::AddHashRules(const std::vector<FileHashOutcome>& hashed) {
    if (!document_) return {};
    HashRuleBatch batch = ::AddHashRules(*document_, hashed);
    if (batch.added == 0) return batch;
    modified_ = true;
    int32_t firstAdded = 0;
    for (const HashRuleAddition& file : batch.files)
        if (file.result == HashRuleAddition::Added && firstAdded == 0)
            firstAdded = file.application;
    scrollTo_ = firstAdded;
    PostRefreshPage(firstAdded);
    return batch;
}
