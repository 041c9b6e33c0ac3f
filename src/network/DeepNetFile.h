#pragma once

#include "network/DeepNet.h"
#include "network/NetFileMagic.h"

#include <QByteArray>
#include <QString>

// The deep network's file, little-endian throughout:
//   offset  0  8 bytes   magic "VELMIK" F1 7F, as the whole-glyph file's
//   offset  8  uint32    version, 1
//   offset 12  uint32    kind, 3 (TNetKind::Deep)
//   offset 16  uint32    side of the glyph, 32
//   offset 20  uint32    channels of the first convolution, 8
//   offset 24  uint32    channels of the second convolution, 16
//   offset 28  uint32    hidden units, 64
//   offset 32  uint32    outputs, 33
//   offset 36  uint32    what the network reads: 0 the glyph's box, 1 its
//                        whole-glyph preparation (TDeepInputs)
//   offset 40  uint32    parameters, 68993
//   offset 44  float32   the parameters as TDeepNet lays them out
//   offset 276016        SHA-256 of every byte before it, 32 bytes; nothing after.
// The momentum of teaching is not kept: a loaded network starts it at rest.
namespace DeepNetFile {
constexpr quint32 Version = 1;
constexpr quint32 Kind = quint32(TNetKind::Deep);
constexpr qsizetype HeaderSize = 44;
constexpr qsizetype WeightsSize = qsizetype(4) * TDeepNet::ParameterCount;
constexpr qsizetype ChecksumSize = 32;
constexpr qsizetype Size = HeaderSize + WeightsSize + ChecksumSize;
} // namespace DeepNetFile

// The file's bytes for net, which must exist, reading inputs (0 or 1 as
// above). A parameter that is not finite is refused with ENetFileError
// (ParameterToSave).
QByteArray DeepNetFileBytes(const TDeepNet &net, quint32 inputs);
// Checks all of data and only then gives net its parameters and inputs
// their value; data that is not a sound deep network file raises
// ENetFileError with the reason and changes nothing.
void LoadDeepNetFromBytes(TDeepNet &net, quint32 &inputs, const QByteArray &data);
