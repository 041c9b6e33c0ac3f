#include "cli/Cli.h"
#include "platform/ErrorText.h"
#include "platform/PathText.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A file descriptor written straight through write(2), so that a failed
// write (a full disk, a closed output) is seen at once, with the system's
// reason as the error string.
class DescriptorOutput : public QIODevice {
public:
    // A closed fd is taken by /dev/null, so that no descriptor the program
    // opens later lands on it, and every write then fails as it would on the
    // closed one ("Bad file descriptor").
    explicit DescriptorOutput(int fd) : fd_(fd)
    {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int placeholder = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (placeholder >= 0 && placeholder != fd)
                ::close(placeholder);
            fd_ = -1;
        }
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                setErrorString(SystemErrorText(n < 0 ? errno : EIO));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int fd_;
};

} // namespace

int main(int argc, char **argv)
{
    DescriptorOutput standardOutput(STDOUT_FILENO);
    DescriptorOutput standardError(STDERR_FILENO);
    // Pictures are decoded with Qt Gui's images, which need no display.
    QCoreApplication app(argc, argv);
    // Paths are taken as the bytes given: arguments() would turn the bytes
    // that are no UTF-8 into U+FFFD.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << PathText(QByteArray(argv[i]));
    QTextStream out(&standardOutput);
    QTextStream err(&standardError);
    return RunCli(args, out, err, isatty(STDERR_FILENO) != 0);
}
