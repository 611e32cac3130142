#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace test {

using Texts = std::vector<std::string>;

/// Stands in for the host's message boxes while it lives. All texts are UTF-8, so that a failure can be read:
///
///     boxes.answers = {1};
///     ...
///     EXPECT_THAT(boxes.questions, ElementsAre("Удалить документ?"));
class MessageBoxes {
public:
    MessageBoxes();
    ~MessageBoxes();
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    /// Puts these boxes back after a host has installed its own.
    void install();

    /// Forgets what was shown.
    void clear();

    Texts errors;
    Texts messages;
    Texts questions;
    Texts waits;
    Texts viewedFiles;  ///< their contents when they were shown
    bool waiting = false;

    /// The next answers; when they run out, answerOtherwise gives one.
    std::deque<int> answers;
    std::function<int(const std::string& question)> answerOtherwise = [](const std::string&) { return 0; };
};

}  // namespace test
