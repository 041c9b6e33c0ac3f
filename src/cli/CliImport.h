#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// velmikocr-cli import: the pictures (files, or folders of them) saved as
// samples in folder, each saved one printed on out as "PICTURE -> SAMPLE",
// each picture not imported told on err with its reason. author, when not
// empty, names the samples' author. False when any picture was not
// imported or a sample could not be written (the samples written before it
// are kept).
bool RunImport(const QString &folder, const QString &author, const QStringList &pictures, QTextStream &out,
              QTextStream &err);
