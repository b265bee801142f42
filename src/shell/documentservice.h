// Files handed to a QUORLIN that already runs for the model, so that opening a document
// from the file manager does not start a second program on the same port. One service
// per model on the session bus, for callers of the same user only (docs/ipc.md):
//
//   > com.kelvad.Quorlin.ZELKAN /Documents com.kelvad.Quorlin.Documents.Open(["/home/ann/list.mem"])
//   < true   (the files open in the running program after the reply)
#pragma once

#include "receivermodel.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

inline constexpr const char *DocumentServicePath = "/Documents";
inline constexpr const char *DocumentServiceInterface = "com.kelvad.Quorlin.Documents";
// The most files one call opens; a longer list is refused whole.
inline constexpr int DocumentServiceMaxFiles = 256;

// "com.kelvad.Quorlin.ZELKAN"; empty for a model name that is neither receiver.
QString DocumentServiceName(ReceiverModel model);

// The files of a hand-off that are opened: absolute paths only (the running program
// works in another folder), in order, at most DocumentServiceMaxFiles; none for a longer list.
QStringList AcceptedHandOffPaths(const QStringList &paths);

class DocumentService final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.kelvad.Quorlin.Documents")
public:
    DocumentService(ReceiverModel model, QDBusConnection bus, QObject *parent = nullptr);
    ~DocumentService() override;

    // Exports the object and takes the model's name; false without a bus, for a model
    // name that is neither receiver, or when another QUORLIN of the model holds it.
    bool start();

public Q_SLOTS:
    Q_SCRIPTABLE bool Open(const QStringList &paths);

Q_SIGNALS:
    // Emitted after the reply has gone, so that a question the opening asks never
    // holds the caller.
    void openRequested(const QStringList &paths);

private:
    ReceiverModel m_model;
    QDBusConnection m_bus;
    bool m_registered = false;
};

// Hands the files to the QUORLIN that runs for the model: true when it took them.
// False without a bus, without such a program, or when it refused or did not answer.
bool HandFilesToRunning(ReceiverModel model, const QStringList &paths);
