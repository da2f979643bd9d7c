// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A PostgreSQL cluster of the test's own in a temporary folder, listening on 127.0.0.1 only. When the
// test runs as root, the server runs as nobody, since PostgreSQL refuses to run as root.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo::test {

// Sets up a throw-away database server for tests and takes it down again. Start comes first: it
// finds the tools, makes the folders and password files, runs initdb and starts the server on a
// free port; the other operations build on the folder, port and password it leaves. The tools all
// go through Run, which also applies the change of user when the test is root. Start, Stop,
// StartAgain and Restart return an empty string on success and the reason otherwise, so a test can
// skip or fail with that text.
class CPostgresCluster {
public:
    static constexpr const char* kUser = "tavo";

    // Where initdb and pg_ctl are; empty when PostgreSQL is not installed.
    static QString BinDir() {
        const QDir root(QStringLiteral("/usr/lib/postgresql"));
        QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // The names are sorted upwards, so walking backwards tries 17 before 16. A version folder
        // without both tools, such as one with only the client installed, is passed over.
        for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
            const QString bin = root.filePath(*it + QStringLiteral("/bin"));
            if (QFile::exists(bin + QStringLiteral("/initdb")) &&
                QFile::exists(bin + QStringLiteral("/pg_ctl")))
                return bin;
        }
        return {};
    }

    // Empty when the cluster runs, else why it does not.
    QString Start() {
        m_bin = BinDir();
        if (m_bin.isEmpty())
            return QStringLiteral(
                "no PostgreSQL binaries under /usr/lib/postgresql (Debian package postgresql)");
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            return QStringLiteral("no PostgreSQL driver for Qt SQL (Debian package libqt6sql6-psql)");
        m_dir = std::make_unique<QTemporaryDir>();
        // Two folders because their owners may differ: the cluster's can be handed to nobody,
        // while the one with the service's password file stays with the test's user.
        m_secrets = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid() || !m_secrets->isValid())
            return QStringLiteral("no temporary folder");
        m_password = QStringLiteral("pw-%1").arg(::getpid());
        const QString pwfile = m_dir->filePath(QStringLiteral("pwfile"));
        if (!WriteFile(pwfile, m_password.toUtf8()) || !WriteFile(PasswordFile(), m_password.toUtf8() + '\n'))
            return QStringLiteral("cannot write the password files");
        // The effective user decides, as it does for PostgreSQL's own refusal.
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody)
                return QStringLiteral("running as root, and there is no user nobody to run PostgreSQL as");
            // Put in front of each tool by Run. Clearing the groups drops root's supplementary
            // ones, and "--" ends setpriv's options so that the tool's own are left alone.
            m_runAs = {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                       QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups"),
                       QStringLiteral("--")};
            // initdb creates the data folder inside this one, so nobody must own it; the password
            // file is readable by its owner alone and has to change hands too. Both must happen
            // before initdb runs.
            for (const QString& path : {m_dir->path(), pwfile})
                if (::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                    return QStringLiteral("cannot hand %1 to nobody").arg(path);
        }
        const QString data = m_dir->filePath(QStringLiteral("data"));
        QString output;
        // With scram-sha-256 for all connections the server asks for the password even locally, so
        // tests go through a real login.
        if (!Run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data, QStringLiteral("-U"), QLatin1String(kUser),
                  QStringLiteral("--pwfile"), pwfile, QStringLiteral("--auth=scram-sha-256"),
                  QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                  QStringLiteral("--no-sync")},
                 &output))
            return QStringLiteral("initdb failed: ") + output;
        // A port just free may be taken by the time the server binds it: a few tries.
        for (int attempt = 0; attempt < 5; ++attempt) {
            QTcpServer probe;
            // Port 0 lets the system choose a free one. The probe must be closed again before the
            // server can bind it, and in that gap another process may take it.
            if (!probe.listen(QHostAddress::LocalHost, 0))
                return QStringLiteral("no free port");
            m_port = probe.serverPort();
            probe.close();
            const QString options = Options();
            // With -w pg_ctl returns only when the server accepts connections or 60 seconds have
            // passed, well within Run's own limit of 120.
            if (Run(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), data, QStringLiteral("-l"), m_dir->filePath(QStringLiteral("log")),
                     QStringLiteral("-o"), options, QStringLiteral("-w"), QStringLiteral("-t"),
                     QStringLiteral("60"), QStringLiteral("start")},
                    &output)) {
                // Set only here, so the destructor does not call a tool after a Start that failed
                // early, when there may be no folder yet.
                m_running = true;
                return {};
            }
        }
        // pg_ctl itself says little about the cause; the end of the server's log does.
        QFile log(m_dir->filePath(QStringLiteral("log")));
        log.open(QIODevice::ReadOnly);
        return QStringLiteral("pg_ctl start failed: ") + output +
               QString::fromUtf8(log.readAll().right(2000));
    }

    ~CPostgresCluster() {
        if (m_running) {
            QString output;
            // The server has to stop here, in the destructor's body, since the members destroyed
            // afterwards delete the folder it works in. The immediate mode skips an orderly
            // shutdown, as the data is thrown away anyway.
            Run(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-m"),
                 QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
                &output);
        }
    }

    // Stops the server, as a restart or crash of the database machine does, and starts it again.
    QString Restart() {
        QString output;
        // Without -o, pg_ctl takes the options the server was last started with, so the port stays
        // the same. The fast mode disconnects clients instead of waiting for them to leave.
        if (!Run(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-m"),
                  QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("restart")},
                 &output))
            return QStringLiteral("pg_ctl restart failed: ") + output;
        return {};
    }

    // Stops the server and, with StartAgain, starts it on the same port: an outage of the database.
    QString Stop() {
        QString output;
        if (!Run(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-m"),
                  QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
                 &output))
            return QStringLiteral("pg_ctl stop failed: ") + output;
        return {};
    }
    QString StartAgain() {
        QString output;
        // Built from the unchanged m_port, so addresses handed out by NewDatabase hold again. No
        // other port is tried, since that would make them wrong.
        const QString options = Options();
        if (!Run(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-l"),
                  m_dir->filePath(QStringLiteral("log")), QStringLiteral("-o"), options, QStringLiteral("-w"),
                  QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
                 &output))
            return QStringLiteral("pg_ctl start failed: ") + output;
        return {};
    }

    // A new, empty database; its address for the service's database setting.
    QString NewDatabase(QString* error) {
        // Names run t1, t2 and so on. The counter moves even if the creation fails, so no name is
        // tried twice.
        const QString name = QStringLiteral("t%1").arg(++m_databases);
        const QString connection = QStringLiteral("pgcluster-admin");
        bool ok = false;
        {
            // The inner block ends the lives of the database handle and the query before
            // removeDatabase is called; Qt warns of a connection still in use otherwise.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(m_port);
            db.setUserName(QLatin1String(kUser));
            db.setPassword(m_password);
            // A connection needs an existing database to create another from; initdb makes this
            // one.
            db.setDatabaseName(QStringLiteral("postgres"));
            if (db.open()) {
                QSqlQuery query(db);
                ok = query.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
                if (!ok)
                    *error = query.lastError().text();
            } else {
                *error = db.lastError().text();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        if (!ok)
            return {};
        // The address holds user, port and name but no password, which the service takes from
        // PasswordFile.
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3")
            .arg(QLatin1String(kUser))
            .arg(m_port)
            .arg(name);
    }

    // The password alone, private to the test's user, as the service reads it.
    QString PasswordFile() const { return m_secrets->filePath(QStringLiteral("password")); }
    QString Password() const { return m_password; }
    quint16 Port() const { return m_port; }

private:
    // On loopback only, and without the syncs a throw-away cluster does not need.
    QString Options() const {
        // One string, because pg_ctl takes the server's options as a single argument. The -k
        // option puts the Unix socket into the cluster's folder, as the usual system folder may
        // not be writable for this user.
        return QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off "
                              "-c synchronous_commit=off -c full_page_writes=off")
            .arg(m_port)
            .arg(m_dir->path());
    }

    // True only if all bytes were written and the file is then closed to everyone but its owner.
    static bool WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
               file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Usable only once m_dir exists. That folder is also the working directory, because nobody may
    // have no access to the one the test was started in.
    bool Run(const QString& tool, const QStringList& args, QString* output) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(m_dir->path());
        const QString program = m_bin + QLatin1Char('/') + tool;
        if (m_runAs.isEmpty())
            process.start(program, args);
        else
            process.start(m_runAs.first(), m_runAs.mid(1) + QStringList{program} + args);
        // A tool that cannot be started, runs past two minutes, crashes or exits with anything but
        // 0 counts as failed alike; the output tells which.
        const bool ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
                        process.exitCode() == 0;
        *output = QString::fromLocal8Bit(process.readAll()).right(2000);
        return ok;
    }

    QString m_bin;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_secrets;
    // Stays empty unless the test runs as root.
    QStringList m_runAs;
    QString m_password;
    quint16 m_port = 0;
    int m_databases = 0;
    bool m_running = false;
};

} // namespace tavo::test
