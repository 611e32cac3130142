/*
 * Answers the data module's dialogs from plain fields instead of windows. A test sets the answers
 * before the call and afterwards reads what was recorded: the proposed folder, the offered
 * signatures, the roles asked for and the questions. Roles and answers are queues that lose one
 * entry with each dialog, while the other answers stay until they are changed.
 */
#pragma once

#include "enrol/classic/data_module.h"

#include <deque>
#include <functional>

namespace enrolclassic {

/// Plays the user for the data module: each dialog answers as set, and the roles asked for are recorded.
struct ScriptedDialogs final : ClassicDialogs {
    bool editOrganisation(OrgRow& row) override { return organisation(row); }
    DialogResult selectKeys(KeySource& source) override
    {
        // Kept before the next line overwrites the proposal with the scripted choice.
        presetFolder = source.folder;
        source = keySource;
        return keysResult;
    }
    std::optional<NewKey> makeKey() override { return key; }
    std::optional<int> chooseRole(const WinText& keyName, int /*lastRole*/) override
    {
        roleAskedFor.push_back(keyName);
        // An empty queue acts like a cancelled dialog, the same as a nullopt entry.
        const std::optional<int> role = roles.empty() ? std::nullopt : roles.front();
        if (!roles.empty())
            roles.pop_front();
        return role;
    }
    std::optional<AddChoice> addSignature(const std::vector<OfferedSignature>& list) override
    {
        // Replaced by each call, so it holds the last list only.
        offered = list;
        return addChoice;
    }
    DialogResult requestCertificate(contracts::NameFields& fields) override { return request(fields); }
    bool ask(const WinText& title, const WinText& question) override
    {
        asked.push_back(platform::toUtf8(title) + ": " + platform::toUtf8(question));
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes;
    }

    // Accepts the row unchanged unless a test sets its own edit.
    std::function<bool(OrgRow&)> organisation = [](OrgRow&) { return true; };
    KeySource keySource;
    DialogResult keysResult = DialogResult::Ok;
    std::string presetFolder;
    std::optional<NewKey> key;
    std::deque<std::optional<int>> roles;
    std::vector<WinText> roleAskedFor;
    std::optional<AddChoice> addChoice;
    std::vector<OfferedSignature> offered;
    /// "title: question" of each question, and the answers to come; No when they run out.
    std::vector<std::string> asked;
    std::deque<bool> answers;
    std::function<DialogResult(contracts::NameFields&)> request = [](contracts::NameFields&) {
        return DialogResult::Ok;
    };
};

}  // namespace enrolclassic
