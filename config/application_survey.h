#pragma once
// The pairs of a document grouped by the application number in their keys, gathered in one
// pass over the pairs: whole-document checks see every pair, numbered within the count or not,
// and never look a key up for a number the document does not hold.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CConfigManager;

struct ApplicationSurvey {
    struct Application {
        std::map<int32_t, std::string> commandLines;  // "CommandLine%d" by its number
        std::vector<std::string> unknownKeys;         // suffixes the console never writes
        size_t pairs = 0;
    };
    // Applications by the number their keys carry, whatever it is.
    std::map<int32_t, Application> applications;
    // Keys of no application that the console never writes, in file order.
    std::vector<std::string> unknownHeaderKeys;
    // "Applications": readable as an integer, and that integer (0 when not).
    bool countReadable = false;
    int32_t count = 0;
    // The applications a reader visits: 1 to this, the count bounded by the document's pairs.
    int32_t lastApplication = 0;

    // Command lines 1 to the stored count that the document holds, in order.
    std::vector<std::string> CommandLines(const CConfigManager& document, int32_t app) const;
};

ApplicationSurvey SurveyApplications(const CConfigManager& document);
