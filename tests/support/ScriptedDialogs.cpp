/*
 * Lets a test play the user's part in the program's dialogs. The test first queues answers, which
 * the Answer methods append to m_answers; the program then calls the overrides, which record the
 * question in Asked and take the front answer through Next. One queue serves all kinds, so answers
 * have to be queued in the order the program will ask, and an answer of the wrong kind shows up in
 * Errors.
 */
#include "ScriptedDialogs.h"

#include <QDialog>

namespace {

QString KindName(ScriptedDialogs::Kind kind)
{
    switch (kind) {
    case ScriptedDialogs::Kind::Message:
        return QStringLiteral("message box");
    case ScriptedDialogs::Kind::Open:
        return QStringLiteral("open dialog");
    case ScriptedDialogs::Kind::Save:
        return QStringLiteral("save dialog");
    case ScriptedDialogs::Kind::Font:
        return QStringLiteral("font dialog");
    case ScriptedDialogs::Kind::Folder:
        return QStringLiteral("folder dialog");
    case ScriptedDialogs::Kind::Modal:
        break;
    }
    return QStringLiteral("modal form");
}

} // namespace

void ScriptedDialogs::AnswerMessage(int result)
{
    // The values follow the field order of Answer: kind, result, fileName, font, modal. Fields
    // that the kind does not use stay empty.
    m_answers.push_back({Kind::Message, result, {}, {}, {}});
}

void ScriptedDialogs::AnswerOpen(std::optional<QString> fileName)
{
    m_answers.push_back({Kind::Open, 0, std::move(fileName), {}, {}});
}

void ScriptedDialogs::AnswerSave(std::optional<QString> fileName)
{
    m_answers.push_back({Kind::Save, 0, std::move(fileName), {}, {}});
}

void ScriptedDialogs::AnswerFolder(std::optional<QString> folder)
{
    m_answers.push_back({Kind::Folder, 0, std::move(folder), {}, {}});
}

void ScriptedDialogs::AnswerFont(std::function<bool(TFontDialog&)> action)
{
    m_answers.push_back({Kind::Font, 0, {}, std::move(action), {}});
}

void ScriptedDialogs::AnswerModal(std::function<int(QDialog&)> action)
{
    m_answers.push_back({Kind::Modal, 0, {}, {}, std::move(action)});
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::Next(Kind kind)
{
    if (m_answers.empty()) {
        Errors << QStringLiteral("unexpected %1").arg(KindName(kind));
        return std::nullopt;
    }
    // The front answer is used up even when its kind is wrong. With Open and Message queued, a
    // message box takes the Open answer, logs an error and gets nullopt; the next message box then
    // gets its scripted result.
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    if (answer.kind != kind) {
        Errors << QStringLiteral("%1 asked where a %2 was scripted")
                      .arg(KindName(kind), KindName(answer.kind));
        return std::nullopt;
    }
    return answer;
}

int ScriptedDialogs::MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                TMsgDlgBtn defaultButton)
{
    // Recorded before Next runs, so a question without a usable answer still appears in Asked.
    Asked.push_back({Kind::Message, text, type, buttons, defaultButton});
    const std::optional<Answer> answer = Next(Kind::Message);
    return answer ? answer->result : mrCancel;
}

bool ScriptedDialogs::ExecuteOpen(TOpenDialog& dialog)
{
    // The message fields are filled in only to reach folder, the last member of Question.
    Asked.push_back(
        {Kind::Open, dialog.FileName, TMsgDlgType::mtError, 0, mbOK, dialog.InitialDir});
    const std::optional<Answer> answer = Next(Kind::Open);
    // Two cases end here as Cancel: no fitting answer, already noted in Errors, and a scripted
    // nullopt, which is no error.
    if (!answer || !answer->fileName)
        return false;
    dialog.FileName = *answer->fileName;
    return true;
}

bool ScriptedDialogs::ExecuteSave(TSaveDialog& dialog)
{
    Asked.push_back({Kind::Save, dialog.FileName});
    const std::optional<Answer> answer = Next(Kind::Save);
    if (!answer || !answer->fileName)
        return false;
    dialog.FileName = *answer->fileName;
    return true;
}

bool ScriptedDialogs::ExecuteFolder(const QString& title, QString& folder)
{
    Asked.push_back({Kind::Folder, title, TMsgDlgType::mtError, 0, mbOK, folder});
    const std::optional<Answer> answer = Next(Kind::Folder);
    if (!answer || !answer->fileName)
        return false;
    folder = *answer->fileName;
    return true;
}

bool ScriptedDialogs::ExecuteFont(TFontDialog& dialog)
{
    Asked.push_back({Kind::Font, dialog.Font.Font.family()});
    const std::optional<Answer> answer = Next(Kind::Font);
    return answer && answer->font(dialog);
}

int ScriptedDialogs::ShowModal(QDialog& form)
{
    Asked.push_back({Kind::Modal, form.windowTitle()});
    const std::optional<Answer> answer = Next(Kind::Modal);
    if (!answer)
        return mrCancel;
    // Clears any result left in the form, so the action starts afresh. The caller gets the
    // action's return value, not form.result().
    form.setResult(mrNone);
    return answer->modal(form);
}

QStringList ScriptedDialogs::Messages() const
{
    QStringList texts;
    for (const Question& question : Asked) {
        if (question.kind == Kind::Message)
            texts << question.text;
    }
    return texts;
}
