// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A throw-away certificate authority and a server certificate for 127.0.0.1, made with openssl.
#pragma once

#include <QDir>
#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

namespace tavo::test {

// Builds a small certificate chain in a directory and hands back the file paths together with the
// loaded authority certificate. Make writes an extension file, then runs openssl three times: a
// self-signed authority, a key and signing request for the server, and the signing of that
// request. The steps talk to each other only through files in the directory, so their order is
// fixed. An empty error means that all of it worked; otherwise the paths may name files that don't
// exist.
struct TestPki {
    QString caFile;
    QString certificateFile;
    QString keyFile;
    QSslCertificate ca;
    QString error;

    // Creates the files in `dir`; error tells what failed.
    static TestPki Make(const QDir& dir) {
        TestPki pki;
        const QString ext = dir.filePath(QStringLiteral("server.ext"));
        QFile extFile(ext);
        // The address has to stand in subjectAltName, because TLS clients match an IP address
        // against that and not against the subject's CN.
        if (!extFile.open(QIODevice::WriteOnly) ||
            extFile.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                          "extendedKeyUsage=serverAuth\n") < 0) {
            pki.error = QStringLiteral("cannot write %1").arg(ext);
            return pki;
        }
        // Closing flushes QFile's buffer; openssl is another process and reads the file by its
        // name.
        extFile.close();
        // With -nodes the keys are stored unencrypted, so openssl never stops to ask for a
        // passphrase.
        const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        pki.caFile = dir.filePath(QStringLiteral("ca.pem"));
        pki.certificateFile = dir.filePath(QStringLiteral("server.pem"));
        pki.keyFile = dir.filePath(QStringLiteral("server.key"));
        const QString caKey = dir.filePath(QStringLiteral("ca.key"));
        const QString csr = dir.filePath(QStringLiteral("server.csr"));
        const QList<QStringList> steps = {
            QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                QStringList{QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), pki.caFile,
                            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                            QStringLiteral("/CN=TAVO test CA"), QStringLiteral("-addext"),
                            QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                            QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
            QStringList{QStringLiteral("req")} + ec +
                QStringList{QStringLiteral("-keyout"), pki.keyFile, QStringLiteral("-out"), csr,
                            QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
            {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), csr,
             QStringLiteral("-CA"), pki.caFile, QStringLiteral("-CAkey"), caKey,
             QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), pki.certificateFile,
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), ext},
        };
        for (const QStringList& step : steps) {
            QProcess openssl;
            openssl.setWorkingDirectory(dir.path());
            openssl.start(QStringLiteral("openssl"), step);
            // waitForFinished is also false when openssl could not be started, so a missing
            // program ends here too, with nothing from stderr in the message.
            if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
                openssl.exitCode() != 0) {
                pki.error = QStringLiteral("openssl %1 failed: %2")
                                .arg(step.first(), QString::fromLocal8Bit(openssl.readAllStandardError()));
                return pki;
            }
        }
        // fromPath gives an empty list for a file it cannot read or parse.
        const auto cas = QSslCertificate::fromPath(pki.caFile);
        if (cas.size() != 1)
            pki.error = QStringLiteral("cannot read %1").arg(pki.caFile);
        else
            pki.ca = cas.first();
        return pki;
    }
};

} // namespace tavo::test
