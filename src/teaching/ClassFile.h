#pragma once

#include "platform/Exception.h"
#include "teaching/RunSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A class file carries the class's own samples between machines, and may
// carry a network and its run settings beside them. Its layout, every
// number little-endian:
//   8 bytes   the magic "VMKCLASS"
//   4 bytes   the version, 1
//   4 bytes   the count of entries
//   the table, for each entry: 1 byte its kind (1 a sample, 2 a network,
//     3 run settings), 2 bytes the length of its UTF-8 name, 4 bytes the
//     length of its data, then the name
//   the entries' data, one after another in the table's order
//   32 bytes  the SHA-256 of every byte before them
// A reader checks the whole file, every name and every sample, before it
// trusts any of it.

// The most a class file may hold, checked before anything of its size is
// read or allocated. A sample is a 32×32 BMP (3126 bytes as the program
// saves it), so the caps leave room for a year of a school's samples.
struct TClassFileLimits {
    qint64 maxFileBytes = 64 * 1024 * 1024;
    int maxEntries = 20000;
    int maxNameBytes = 255;
    int maxSampleBytes = 64 * 1024;
};

// A file that is no class file, or one that is damaged: the message says
// which, and nothing was written.
class EClassFileRefused : public Exception {
    using Exception::Exception;
};

// One sample as a class file holds it: its file name and its BMP bytes.
struct TClassSample {
    QString name;
    QByteArray data;
};

// What a class file holds.
struct TClassFileContent {
    std::vector<TClassSample> samples;
    // A network file's name (a clean name with ".net") and bytes; empty
    // when none.
    QString networkName;
    QByteArray network;
    std::optional<TRunSettings> runSettings;
};

// Whether content carries a network in the classic 8192-byte file of the
// pixel network, which takes no learning rate.
bool CarriesPixelNetwork(const TClassFileContent &content);

// Why name cannot be the name of a class's sample; empty when it can. A
// sample's name is a capital of the 33 letters, then optionally "_" and an
// author as CleanSampleAuthor leaves one, then optionally "_" and a number
// of up to nine digits, then ".bmp": "Ж.bmp", "Ж_Маша.bmp", "Ж_Маша_3.bmp".
QString ClassSampleNameProblem(const QString &name);

// The samples of folder that a class file can carry, by name, with the
// names of the files left out (a name of another form, a file that is no
// 32×32 BMP or is over the caps) in skipped. A missing folder holds none.
TClassFileContent CollectClassSamples(const QString &folder, QStringList &skipped,
                                      const TClassFileLimits &limits = {});

// content as a class file's bytes. Raises EClassFileRefused when it would
// be over the caps or holds a name a reader would refuse.
QByteArray EncodeClassFile(const TClassFileContent &content, const TClassFileLimits &limits = {});

// The content of a class file's bytes. Raises EClassFileRefused for bytes
// that are no class file, a damaged or cut one, one over the caps, and one
// with a name or a sample that is refused.
TClassFileContent DecodeClassFile(const QByteArray &data, const TClassFileLimits &limits = {});

// Writes content to path as one step (an existing file is replaced only
// whole). Raises as EncodeClassFile does and as file writing fails.
void WriteClassFile(const QString &path, const TClassFileContent &content, const TClassFileLimits &limits = {});

// Reads and decodes the class file at path; a file over the size cap is
// refused before it is read whole.
TClassFileContent ReadClassFile(const QString &path, const TClassFileLimits &limits = {});

// What merging a class file did.
struct TClassMerge {
    QStringList added;       // written under their own names
    QStringList renamed;     // written under a new name, as "old → new"
    QStringList alreadyThere; // a file of the same bytes was there already
    QString networkPath;     // where the network was written; empty when none
};

// Adds content's samples to folder (made when missing) without replacing
// any file: a sample whose bytes a file of the folder already holds is
// passed over, and one whose name is taken is given the first free number
// ("Ж_Маша_3.bmp" becomes "Ж_Маша_4.bmp", "Ж_Маша.bmp" "Ж_Маша_1.bmp"). The
// network, when there is one, goes into netFolder the same way. A failure
// to write raises; the files written before it stay.
TClassMerge MergeClassFile(const TClassFileContent &content, const QString &folder, const QString &netFolder);

// The status bar's account of merge: "Добавлено образцов класса: 12 (2 под
// новыми именами), уже были: 3; сеть: «5А.net»", the network named by its
// file's name.
QString ClassMergeText(const TClassMerge &merge);
