/*
 * Converts a whole-glyph network to and from its fixed-size, checksummed file, and tells from a
 * file's first bytes and its length which kind of network it holds. Saving builds the complete
 * byte array before anything reaches the disk. Loading proves the frame, then every weight, and
 * only then touches the network. Both directions place weights through weightOffset, so the layout
 * cannot drift between them.
 */
#include "network/WholeNetFile.h"

#include "network/DeepNetFile.h"
#include "network/NetFileError.h"
#include "platform/Exception.h"
#include "platform/FileIO.h"
#include "platform/PathText.h"
#include "platform/Refusals.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>
#include <cmath>

#include <sys/stat.h>

namespace {

using namespace WholeNetFile;

const QByteArray &magic()
{
    static const QByteArray bytes(Magic, MagicSize);
    return bytes;
}

// Both k and i count from 1. Weight 1 of neuron 2 lies at 24 + 8 * 1024 = 8216; the last weight,
// 1024 of neuron 33, at 270352, so it ends at 270360, where the checksum begins.
qsizetype weightOffset(int k, int i)
{
    return HeaderSize + 8 * (qsizetype(TWholeNet::Inputs) * (k - 1) + (i - 1));
}

QByteArray checksumOf(const QByteArray &data, qsizetype size)
{
    return QCryptographicHash::hash(QByteArrayView(data).first(size), QCryptographicHash::Sha256);
}

[[noreturn]] void refuse(TNetFileFault fault, const QString &message, quint32 value = 0)
{
    throw ENetFileError(fault, message.toStdString(), value);
}

// The caller must already know that four bytes exist at offset; nothing is checked here.
quint32 fieldAt(const QByteArray &data, qsizetype offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

using NetFileMagic::NearMagic;

// The header, then the length, then the checksum: each step only trusts what
// the steps before it proved.
void checkFrame(const QByteArray &data)
{
    if (!data.startsWith(magic())) {
        // A file of exactly 270392 bytes is called damaged even when its start is unrecognisable,
        // matching how NetFileKindOf classes it.
        if (NearMagic(data) || data.size() == Size)
            refuse(TNetFileFault::DamagedStart,
                   QCoreApplication::translate("WholeNetFile", "Файл сети повреждён: его первые байты искажены."));
        refuse(TNetFileFault::NotWholeGlyph,
               QCoreApplication::translate("WholeNetFile", "Файл не является файлом сети нейронов букв."));
    }
    // Must come before the first fieldAt, since the fields read below reach up to byte 23.
    if (data.size() < HeaderSize)
        refuse(TNetFileFault::CutShort,
               QCoreApplication::translate("WholeNetFile", "Файл сети повреждён: он обрывается раньше конца."));
    if (const quint32 version = fieldAt(data, 8); version != Version)
        refuse(TNetFileFault::Version,
               QCoreApplication::translate("WholeNetFile", "Версия файла сети %1 не поддерживается.").arg(version),
               version);
    if (const quint32 kind = fieldAt(data, 12); kind != Kind)
        refuse(TNetFileFault::Kind,
               QCoreApplication::translate("WholeNetFile", "Вид сети %1 в файле сети не поддерживается.").arg(kind),
               kind);
    // Size holds for this shape alone, so the counts are settled before the length is judged.
    if (fieldAt(data, 16) != quint32(TWholeNet::Size) || fieldAt(data, 20) != quint32(TWholeNet::Inputs))
        refuse(TNetFileFault::Shape,
               QCoreApplication::translate("WholeNetFile", "Файл сети описывает не 33 нейрона по 1024 входа."));
    if (data.size() < Size)
        refuse(TNetFileFault::CutShort,
               QCoreApplication::translate("WholeNetFile", "Файл сети повреждён: он обрывается раньше конца."));
    if (data.size() > Size)
        refuse(TNetFileFault::TrailingBytes,
               QCoreApplication::translate("WholeNetFile", "Файл сети повреждён: после контрольной суммы есть лишние байты."));
    // The data is exactly Size bytes by now, so both slices are in range. The checksum covers all
    // but itself.
    if (checksumOf(data, Size - ChecksumSize) != data.sliced(Size - ChecksumSize))
        refuse(TNetFileFault::Checksum,
               QCoreApplication::translate("WholeNetFile", "Файл сети повреждён: контрольная сумма не сходится."));
}

// Recognition and teaching would fault on such a weight at once.
[[noreturn]] void refuseWeight(TNetFileFault fault, const char *text, int k, int i)
{
    throw ENetFileError(fault, QCoreApplication::translate("WholeNetFile", text).arg(k).arg(i).toStdString(), k, i);
}

} // namespace

TNetKind NetFileKindOf(const QByteArray &head, qint64 fileSize)
{
    if (fileSize < 0)
        fileSize = head.size();
    if (NearMagic(head)) {
        // A head too short to hold the field gives 0, which matches neither kind, so the file's
        // length decides.
        const quint32 kind = head.size() >= NetFileHeadSize ? fieldAt(head, 12) : 0;
        // A field that says whole-glyph outweighs the length; any other value lets the length
        // decide. A field of 7 with the deep file's size gives Deep, with another size Whole, and
        // that loader then names the fault.
        if (kind == DeepNetFile::Kind || (kind != Kind && fileSize == DeepNetFile::Size))
            return TNetKind::Deep;
        return TNetKind::Whole;
    }
    if (fileSize == DeepNetFile::Size)
        return TNetKind::Deep;
    return fileSize == Size ? TNetKind::Whole : TNetKind::Pixel;
}

TNetKind NetFileKind(const QString &fileName)
{
    if (!FileExists(fileName))
        return TNetKind::Pixel;
    try {
        struct stat info;
        // When stat fails the size is passed as -1, and the head's own length stands in for it.
        const qint64 size = ::stat(PathBytes(fileName).constData(), &info) == 0 ? qint64(info.st_size) : -1;
        return NetFileKindOf(ReadFileAtMost(fileName, NetFileHeadSize), size);
    } catch (const EInOutError &) {
        return TNetKind::Pixel;
    }
}

QByteArray WholeNetFileBytes(const TWholeNet &net)
{
    if (!net.Exists())
        throw ENoNetwork(QCoreApplication::translate("WholeNetFile", "Сеть не создана.").toStdString());
    QByteArray data(Size, '\0');
    char *out = data.data();
    std::copy_n(Magic, MagicSize, out);
    qToLittleEndian(Version, out + 8);
    qToLittleEndian(Kind, out + 12);
    qToLittleEndian(quint32(TWholeNet::Size), out + 16);
    qToLittleEndian(quint32(TWholeNet::Inputs), out + 20);
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i) {
            // Checked while the array is still private to this function, so a refused weight costs
            // nothing but the array.
            const double weight = net.Weight(k, i);
            if (!std::isfinite(weight))
                refuseWeight(TNetFileFault::WeightToSave,
                             QT_TRANSLATE_NOOP("WholeNetFile", "Вес %2 нейрона %1 не является конечным числом: такую сеть нельзя сохранить."), k, i);
            qToLittleEndian(weight, out + weightOffset(k, i));
        }
    const QByteArray checksum = checksumOf(data, Size - ChecksumSize);
    std::copy_n(checksum.constData(), ChecksumSize, out + Size - ChecksumSize);
    return data;
}

void SaveWholeNet(const TWholeNet &net, const QString &fileName)
{
    // The bytes are complete before the writer is called: a missing network or a refused weight
    // leaves the old file alone.
    WriteFileReplacing(fileName, WholeNetFileBytes(net));
}

void LoadWholeNetFromBytes(TWholeNet &net, const QByteArray &data)
{
    checkFrame(data);
    // This is a pass of its own: with one loop doing both, a bad weight in neuron 30 would be
    // found after neurons 1 to 29 had been overwritten.
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            if (!std::isfinite(qFromLittleEndian<double>(data.constData() + weightOffset(k, i))))
                refuseWeight(TNetFileFault::WeightInFile,
                             QT_TRANSLATE_NOOP("WholeNetFile", "В файле сети вес %2 нейрона %1 не является конечным числом."), k, i);
    // The file carries no learning rate: a new network gets the default one, an existing network
    // keeps its own.
    if (!net.Exists())
        net.Create();
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            net.SetWeight(k, i, qFromLittleEndian<double>(data.constData() + weightOffset(k, i)));
}

void LoadWholeNet(TWholeNet &net, const QString &fileName)
{
    // One byte more than a sound file holds is enough to tell that there is
    // more, and bounds what a huge or endless file can make us read.
    LoadWholeNetFromBytes(net, ReadFileAtMost(fileName, Size + 1));
}
