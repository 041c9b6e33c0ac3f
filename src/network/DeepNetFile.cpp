/*
 * Turns a deep network into a self-checking block of bytes and back. Writing fills the header,
 * then the parameters, and last the checksum over both. Reading passes the block through
 * checkFrame, decodes the parameters into a vector of its own, and touches the caller's network
 * only when each of them has proved finite. Both directions share the shape table and the offsets,
 * so a change of layout must be made to both at once, and failures of the format leave through
 * refuse.
 */
#include "network/DeepNetFile.h"

#include "network/NetFileError.h"
#include "platform/Refusals.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

using namespace DeepNetFile;

// The shape fields at offsets 16 to 36, and the parameter count at 40.
constexpr quint32 Shape[] = {TDeepNet::Side, TDeepNet::Channels1, TDeepNet::Channels2, TDeepNet::Hidden,
                             TDeepNet::Outputs};
constexpr qsizetype ShapeOffset = 16, InputsOffset = 36, CountOffset = 40;

QByteArray checksumOf(const QByteArray &data, qsizetype size)
{
    return QCryptographicHash::hash(QByteArrayView(data).first(size), QCryptographicHash::Sha256);
}

// Only the texts of the four faults listed below hold a %1, and QString::arg warns when it finds
// no place for its argument. A new fault whose text has a %1 must join the list, or the mark stays
// in the message. The text is the translation key, so callers pass it as a marked literal.
[[noreturn]] void refuse(TNetFileFault fault, const char *text, quint32 value = 0)
{
    QString message = QCoreApplication::translate("DeepNetFile", text);
    if (fault == TNetFileFault::Version || fault == TNetFileFault::Kind || fault == TNetFileFault::ParameterInFile
        || fault == TNetFileFault::ParameterToSave)
        message = message.arg(value);
    throw ENetFileError(fault, message.toStdString(), value);
}

// Does not check the length: the caller must know that offset + 4 bytes are there.
quint32 fieldAt(const QByteArray &data, qsizetype offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

float parameterAt(const QByteArray &data, int n)
{
    return qFromLittleEndian<float>(data.constData() + HeaderSize + 4 * qsizetype(n));
}

// The header, then the length, then the checksum: each step only trusts what
// the steps before it proved.
void checkFrame(const QByteArray &data)
{
    if (!data.startsWith(QByteArrayView(NetFileMagic::Magic, NetFileMagic::MagicSize))) {
        // A file of exactly the right size whose start is wrong is taken for a damaged network,
        // not for a foreign file.
        if (NetFileMagic::NearMagic(data) || data.size() == Size)
            refuse(TNetFileFault::DamagedStart, QT_TRANSLATE_NOOP("DeepNetFile", "Файл сети повреждён: его первые байты искажены."));
        refuse(TNetFileFault::NotDeep, QT_TRANSLATE_NOOP("DeepNetFile", "Файл не является файлом глубокой сети."));
    }
    // Must come before the first fieldAt, which would otherwise read past the end of a short file.
    if (data.size() < HeaderSize)
        refuse(TNetFileFault::CutShort, QT_TRANSLATE_NOOP("DeepNetFile", "Файл сети повреждён: он обрывается раньше конца."));
    // Asked before the other fields, since their places are known for this version only.
    if (const quint32 version = fieldAt(data, 8); version != Version)
        refuse(TNetFileFault::Version, QT_TRANSLATE_NOOP("DeepNetFile", "Версия файла сети %1 не поддерживается."), version);
    if (const quint32 kind = fieldAt(data, 12); kind != Kind)
        refuse(TNetFileFault::Kind, QT_TRANSLATE_NOOP("DeepNetFile", "Вид сети %1 в файле сети не поддерживается."), kind);
    // The last header field ends at 40 + 4 = 44, within the length proved above. Refusing an
    // inputs field above 1 here lets a caller turn the value into one of the two preparations
    // without a check.
    bool shaped = fieldAt(data, InputsOffset) <= 1 && fieldAt(data, CountOffset) == quint32(TDeepNet::ParameterCount);
    for (qsizetype f = 0; f < qsizetype(std::size(Shape)); ++f)
        shaped = shaped && fieldAt(data, ShapeOffset + 4 * f) == Shape[f];
    if (!shaped)
        refuse(TNetFileFault::LayersShape,
               QT_TRANSLATE_NOOP("DeepNetFile", "Файл сети описывает не те слои, что у глубокой сети этой программы."));
    if (data.size() < Size)
        refuse(TNetFileFault::CutShort, QT_TRANSLATE_NOOP("DeepNetFile", "Файл сети повреждён: он обрывается раньше конца."));
    // The sound size is 44 + 4 * 68993 + 32 = 276048 bytes, so a single byte more is refused.
    if (data.size() > Size)
        refuse(TNetFileFault::TrailingBytes,
               QT_TRANSLATE_NOOP("DeepNetFile", "Файл сети повреждён: после контрольной суммы есть лишние байты."));
    // The sum covers the first 276016 bytes, header included, and is compared with the 32 bytes
    // after them.
    if (checksumOf(data, Size - ChecksumSize) != data.sliced(Size - ChecksumSize))
        refuse(TNetFileFault::Checksum, QT_TRANSLATE_NOOP("DeepNetFile", "Файл сети повреждён: контрольная сумма не сходится."));
}

} // namespace

QByteArray DeepNetFileBytes(const TDeepNet &net, quint32 inputs)
{
    if (!net.Exists())
        throw ENoNetwork(QCoreApplication::translate("DeepNetFile", "Сеть не создана.").toStdString());
    QByteArray data(Size, '\0');
    char *out = data.data();
    std::copy_n(NetFileMagic::Magic, NetFileMagic::MagicSize, out);
    qToLittleEndian(Version, out + 8);
    qToLittleEndian(Kind, out + 12);
    for (qsizetype f = 0; f < qsizetype(std::size(Shape)); ++f)
        qToLittleEndian(Shape[f], out + ShapeOffset + 4 * f);
    // Written as given: a value above 1 would make a file that checkFrame refuses.
    qToLittleEndian(inputs, out + InputsOffset);
    qToLittleEndian(quint32(TDeepNet::ParameterCount), out + CountOffset);
    const std::vector<float> &parameters = net.Parameters();
    for (int n = 0; n < TDeepNet::ParameterCount; ++n) {
        // Refused at saving, since a file with such a parameter could not be loaded again. The
        // message counts from 1, so parameter 0 is reported as 1.
        if (!std::isfinite(parameters[n]))
            refuse(TNetFileFault::ParameterToSave,
                   QT_TRANSLATE_NOOP("DeepNetFile", "Вес %1 глубокой сети не является конечным числом: такую сеть нельзя сохранить."),
                   quint32(n + 1));
        qToLittleEndian(parameters[n], out + HeaderSize + 4 * qsizetype(n));
    }
    // Has to come last, because it covers everything written above.
    const QByteArray checksum = checksumOf(data, Size - ChecksumSize);
    std::copy_n(checksum.constData(), ChecksumSize, out + Size - ChecksumSize);
    return data;
}

void LoadDeepNetFromBytes(TDeepNet &net, quint32 &inputs, const QByteArray &data)
{
    checkFrame(data);
    std::vector<float> parameters(TDeepNet::ParameterCount);
    for (int n = 0; n < TDeepNet::ParameterCount; ++n) {
        parameters[n] = parameterAt(data, n);
        // The checksum proves only that the bytes are those it was made from, not that they are
        // numbers, so each is tested. A refusal here still leaves net and inputs untouched.
        if (!std::isfinite(parameters[n]))
            refuse(TNetFileFault::ParameterInFile,
                   QT_TRANSLATE_NOOP("DeepNetFile", "В файле сети вес %1 глубокой сети не является конечным числом."),
                   quint32(n + 1));
    }
    const float rate = net.Rate(), momentum = net.Momentum();
    net.CreateFrom(parameters);
    net.SetRate(rate);
    net.SetMomentum(momentum);
    inputs = fieldAt(data, InputsOffset);
}
