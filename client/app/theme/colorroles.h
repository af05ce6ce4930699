#pragma once

// The Material 3 colour roles, one X(role) each. The one list of them: ColorScheme holds a member
// and a property per role, Theme a property and a getter per role, and
// tools/material-colors/generate.mjs reads the names from here. The order is the members'
// declaration order, which the generated table's designated initialisers follow.
#define VERDAN_COLOR_ROLES(X)                                                                      \
    X(primary)                                                                                     \
    X(onPrimary)                                                                                   \
    X(primaryContainer)                                                                            \
    X(onPrimaryContainer)                                                                          \
    X(secondary)                                                                                   \
    X(onSecondary)                                                                                 \
    X(secondaryContainer)                                                                          \
    X(onSecondaryContainer)                                                                        \
    X(tertiary)                                                                                    \
    X(onTertiary)                                                                                  \
    X(tertiaryContainer)                                                                           \
    X(onTertiaryContainer)                                                                         \
    X(error)                                                                                       \
    X(onError)                                                                                     \
    X(errorContainer)                                                                              \
    X(onErrorContainer)                                                                            \
    X(background)                                                                                  \
    X(onBackground)                                                                                \
    X(surface)                                                                                     \
    X(onSurface)                                                                                   \
    X(surfaceVariant)                                                                              \
    X(onSurfaceVariant)                                                                            \
    X(outline)                                                                                     \
    X(outlineVariant)                                                                              \
    X(shadow)                                                                                      \
    X(scrim)                                                                                       \
    X(inverseSurface)                                                                              \
    X(inverseOnSurface)                                                                            \
    X(inversePrimary)                                                                              \
    X(surfaceDim)                                                                                  \
    X(surfaceBright)                                                                               \
    X(surfaceContainerLowest)                                                                      \
    X(surfaceContainerLow)                                                                         \
    X(surfaceContainer)                                                                            \
    X(surfaceContainerHigh)                                                                        \
    X(surfaceContainerHighest)                                                                     \
    X(surfaceTint)
