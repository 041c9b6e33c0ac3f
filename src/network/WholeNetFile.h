#pragma once

#include "network/LetterNetwork.h"
#include "network/NetFileMagic.h"
#include "network/WholeNet.h"
#include "platform/Exception.h"

#include <QByteArray>
#include <QString>

// Which network a file holds: Whole or Deep when it starts with the magic
// below (its kind field telling which), Pixel (the classic 8192-byte file,
// where any 8192 bytes are a network) otherwise. A file's kind is a network's
// kind (TNetKind), whose numbers are those of the kind field below; Pixel
// never appears there.
// The whole-glyph network's file, little-endian throughout:
//   offset  0  8 bytes   magic "VELMIK" F1 7F
//   offset  8  uint32    version, 1
//   offset 12  uint32    kind, 2 (TNetKind::Whole)
//   offset 16  uint32    neurons, 33
//   offset 20  uint32    weights per neuron, 1024
//   offset 24  double    weight i of neuron k at 24 + 8 * (1024 * (k - 1) + i - 1)
//   offset 270360        SHA-256 of every byte before it, 32 bytes; nothing after.
namespace WholeNetFile {
using NetFileMagic::Magic;
using NetFileMagic::MagicSize;
constexpr quint32 Version = 1;
constexpr quint32 Kind = quint32(TNetKind::Whole);
constexpr qsizetype HeaderSize = 24;
constexpr qsizetype WeightsSize = qsizetype(8) * TWholeNet::Size * TWholeNet::Inputs;
constexpr qsizetype ChecksumSize = 32;
constexpr qsizetype Size = HeaderSize + WeightsSize + ChecksumSize;
} // namespace WholeNetFile

// How many first bytes of a file NetFileKindOf looks at: the magic and the
// kind field.
constexpr qsizetype NetFileHeadSize = 16;

// The kind of the network whose file starts with head and is fileSize bytes
// long (-1: head is the whole file). A file that starts with the magic but for
// at most two bytes is Deep when its kind field says 3 or it has the size of a
// deep network file, Whole otherwise; a file that does not is Deep or Whole
// when it has the size of their files: a damaged whole-glyph or deep file is
// refused as one, never read as a pixel network.
TNetKind NetFileKindOf(const QByteArray &head, qint64 fileSize = -1);
// The kind of the network in fileName, from its first bytes. A missing or
// unreadable file is Pixel: the classic load then does what it does with it.
TNetKind NetFileKind(const QString &fileName);

// The file's bytes for net, which must exist. A weight that is not a finite
// number is refused with ENetFileError (WeightToSave), as no such file
// could be loaded.
QByteArray WholeNetFileBytes(const TWholeNet &net);
// Writes net to fileName as a whole, replacing an existing file only once all
// of it is written; I/O failures raise EInOutError and leave the old file.
void SaveWholeNet(const TWholeNet &net, const QString &fileName);

// Checks all of data and only then gives net its weights, creating its
// neurons first when it has none; inputs presented stay as they are. Data
// that is not a sound whole-glyph network file raises ENetFileError with the
// reason and changes nothing.
void LoadWholeNetFromBytes(TWholeNet &net, const QByteArray &data);
// Reads fileName and loads it as above; a missing file or any I/O failure
// raises EInOutError and changes nothing.
void LoadWholeNet(TWholeNet &net, const QString &fileName);
