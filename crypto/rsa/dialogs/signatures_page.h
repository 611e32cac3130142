#pragma once

#include "kernel/data/taskfile/simple_section.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QLineEdit;
class QTreeWidget;

namespace sealomega {

/// Edits a copy of the key section.
class SignaturesPage final : public QWidget {
public:
    struct Actions {
        /// The name is empty when no signature is selected.
        std::function<void(const std::string& signature)> changePassPhrase;
        std::function<void()> changeAllPassPhrases;
    };

    SignaturesPage(const core::SimpleSection& stored, Actions actions);

    [[nodiscard]] const core::SimpleSection& signatures() const { return signatures_; }

private:
    QWidget* makeRoleBox();
    QLayout* makeButtons();
    void list(const core::SimpleRecord& signature);
    void add();
    void remove();
    void changePassPhrase();

    /// -1 when there is none.
    [[nodiscard]] int selected() const;

    const Actions actions_;
    core::SimpleSection signatures_;
    QTreeWidget* list_;
    QLineEdit* name_;
    QButtonGroup* role_;
};

}  // namespace sealomega
