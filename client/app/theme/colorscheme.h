#pragma once

#include "colorroles.h"

#include <QColor>
#include <QObject>

// A property and a member per colour role, expanded in ColorScheme below.
#define VERDAN_SCHEME_PROPERTY(role) Q_PROPERTY(QColor role MEMBER role CONSTANT)
#define VERDAN_SCHEME_MEMBER(role) QColor role;

// One Material 3 colour scheme: a colour per role. The two instances come from a generated table
// (tools/material-colors); QML reads the roles as properties, e.g. `scheme.primary`.
struct ColorScheme {
    Q_GADGET
    VERDAN_COLOR_ROLES(VERDAN_SCHEME_PROPERTY)

public:
    // The tonal-spot schemes of the brand seed colour.
    static const ColorScheme &light();
    static const ColorScheme &dark();

    bool operator==(const ColorScheme &) const = default;

    // Declared in the roles' order, which the generated table's designated initialisers follow.
    VERDAN_COLOR_ROLES(VERDAN_SCHEME_MEMBER)
};

#undef VERDAN_SCHEME_PROPERTY
#undef VERDAN_SCHEME_MEMBER
