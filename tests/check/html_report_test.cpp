// The page's escaping: a submission's file name or a case's name is text wherever it
// lands, in an element or in an attribute.
#include <gtest/gtest.h>

#include "html_report.h"

namespace {

TEST(HtmlReport, EveryTextIsEscaped) {
    const struct {
        const char* text;
        const char* html;
    } rows[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a&b", "a&amp;b"},
        {"x\" onmouseover=\"y", "x&quot; onmouseover=&quot;y"},
        {"it's", "it&#39;s"},
        // Control characters are not allowed in HTML text; tab and line end are.
        {"a\x01z\x7f", "a\xEF\xBF\xBDz\xEF\xBF\xBD"},
        {"tab\tline\n", "tab\tline\n"},
        {"\xC3\xBC.asm", "\xC3\xBC.asm"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(check::htmlEscaped(row.text), row.html) << row.text;
    }
}

}  // namespace
