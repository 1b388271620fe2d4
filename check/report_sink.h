#pragma once

#include <string>
#include <string_view>

namespace check {

// Where a report's text goes as it is made, so that a report never has to be held whole.
class report_sink {
  public:
    virtual ~report_sink() = default;
    virtual void write(std::string_view text) = 0;
};

// The whole text in memory, for callers that want it as one string.
class string_sink final : public report_sink {
  public:
    void write(std::string_view text) override { m_text.append(text); }
    std::string take() { return std::move(m_text); }

  private:
    std::string m_text;
};

}  // namespace check
