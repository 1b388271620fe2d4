#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "test_case.h"

namespace check {

// The cases of a case file or of a folder of pairs, or every reason they cannot be had.
// With any error there are no cases: nothing is run on a half-read set.
struct case_set {
    case_list cases;
    std::vector<std::string> errors;  // "FILE:LINE: message" or "FILE: message"

    bool loaded() const { return errors.empty(); }
};

// A case file's text, one case a line: "[name:] INBOX -> OUTBOX [! HALT] [max-steps=N]
// [weight=W] [hidden|visible]". fileName only goes into messages.
case_set parseCaseFile(std::string_view text, const std::string& fileName);

// A case file, or a folder of NAME.inbox.txt and NAME.outbox.txt pairs in name order.
case_set loadCases(const std::string& path);

}  // namespace check
