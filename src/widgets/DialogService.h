#pragma once

#include "TCanvas.h"

#include <QString>
#include <functional>

class QDialog;

// Message box kinds; each has its own title ("Error", "Warning", ...).
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// Buttons of a message box, combined with |.
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = unsigned;

// Results of modal windows and message boxes.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Qt's file dialogs never offer to open a file read-only and can always be
// resized, so ofHideReadOnly and ofEnableSizing hold there whether set or not.
enum TOpenOption : unsigned {
    ofOverwritePrompt = 1,
    ofHideReadOnly = 2,
    ofPathMustExist = 4,
    ofFileMustExist = 8,
    ofEnableSizing = 16,
};

// Settings and result of a file dialog. Filter is "Caption|pattern|..." pairs.
struct TFileDialog {
    QString FileName;
    QString InitialDir;
    QString Filter;
    QString DefaultExt;
    int FilterIndex = 1;
    unsigned Options = 0;
};

struct TOpenDialog : TFileDialog {};
struct TSaveDialog : TFileDialog {};

// A font dialog with effects (underline, strike-out, colour) and an Apply
// button; Font holds the font shown after Apply or OK.
struct TFontDialog {
    TFont Font;
    std::function<void()> OnApply;
};

// The one seam through which the program asks the user anything modal.
// The real implementation shows Qt dialogs; tests script the answers.
class DialogService {
public:
    virtual ~DialogService() = default;

    // Returns mrOk, mrCancel, mrYes or mrNo. Enter presses defaultButton.
    virtual int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                           TMsgDlgBtn defaultButton) = 0;
    // As above, with OK, or else Yes, as the default button.
    int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons)
    {
        return MessageDlg(text, type, buttons, (buttons & mbOK) != 0 ? mbOK : mbYes);
    }
    // True when the user chose a file; it is then in dialog.FileName.
    virtual bool ExecuteOpen(TOpenDialog& dialog) = 0;
    virtual bool ExecuteSave(TSaveDialog& dialog) = 0;
    // True on OK; dialog.Font then holds the chosen font.
    virtual bool ExecuteFont(TFontDialog& dialog) = 0;
    // True when the user chose a folder; it is then in folder, which names
    // the folder to start in.
    virtual bool ExecuteFolder(const QString& title, QString& folder) = 0;
    // Shows one of the program's forms modally and returns its modal result.
    virtual int ShowModal(QDialog& form) = 0;
};
