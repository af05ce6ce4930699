#pragma once

#include <QString>
#include <QStringList>

// The fonts built into the program's resources (under :/fonts/): Roboto for text and Material
// Icons for icons, so that the interface looks the same whatever the system has installed.

// Registers the embedded fonts with the font database; later calls only answer. Needs a
// QGuiApplication. Returns the families the embedded fonts added, sorted.
QStringList loadEmbeddedFonts();

// "Roboto": the family of all interface text.
QString textFontFamily();

// "Material Icons": the family that IconFont's glyphs are drawn in.
QString iconFontFamily();
