#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace docdesk {

/// The lines of a quick-view pane with their markup resolved; see docs/formats/quick-view-lines.md.
class QuickViewText {
public:
    static constexpr int kMostLines = 1001;
    static constexpr int kBackgroundColor = 15;

    struct Run {
        std::optional<int> color;  ///< A DOS colour; without one, the colour in force goes on.
        QString text;
    };
    using Line = std::vector<Run>;

    void AddLine(std::string_view text);
    void removeLines();

    /// The number of characters at which "&" lines wrap, those added already too.
    void setWrapWidth(int characters);

    [[nodiscard]] const std::vector<Line>& lines() const { return lines_; }

    /// The characters of the longest line.
    [[nodiscard]] int widest() const { return widest_; }

private:
    void layOut(std::string_view text);
    void AddSingleLine(Line line);
    [[nodiscard]] QString shown(char character) const;

    std::vector<std::string> received_;
    std::vector<Line> lines_;
    bool windowsText_ = false;
    int wrapWidth_ = 80;
    int widest_ = 0;
};

}  // namespace docdesk
