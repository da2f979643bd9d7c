// A throw-away certificate authority and a certificate for 127.0.0.1, made with openssl for a test.
#pragma once

#include <QDir>
#include <QProcess>
#include <QString>

namespace tavo::test {

struct TestTls {
    QString caCertificate; // PEM
    QString certificate;   // PEM, for 127.0.0.1, signed by the authority
    QString key;           // PEM
    bool ok = false;
};

// Makes the files in `dir`; ok false when openssl is missing or fails.
inline TestTls MakeTestTls(const QString& dir) {
    const QDir folder(dir);
    TestTls tls{folder.filePath("ca.pem"), folder.filePath("server.pem"), folder.filePath("server.key")};
    const QString caKey = folder.filePath("ca.key");
    const QString request = folder.filePath("server.csr");
    const QString extensions = folder.filePath("server.ext");
    QFile ext(extensions);
    if (!ext.open(QIODevice::WriteOnly))
        return tls;
    ext.write(
        "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
        "extendedKeyUsage=serverAuth\n");
    ext.close();
    const auto run = [](const QStringList& args) {
        QProcess openssl;
        openssl.start("openssl", args);
        return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
               openssl.exitCode() == 0;
    };
    tls.ok = run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", caKey, "-out",
                  tls.caCertificate, "-days", "2", "-subj", "/CN=TAVO Test CA"}) &&
             run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", tls.key, "-out", request, "-subj",
                  "/CN=127.0.0.1"}) &&
             run({"x509", "-req", "-in", request, "-CA", tls.caCertificate, "-CAkey", caKey,
                  "-CAcreateserial", "-out", tls.certificate, "-days", "2", "-extfile", extensions});
    return tls;
}

} // namespace tavo::test
