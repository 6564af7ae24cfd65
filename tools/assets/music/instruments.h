#pragma once
// The song's instruments, synthesised. Drums are one-shots recorded at 33452 Hz and sound as
// recorded at C-4; every melodic instrument sounds at the pitch of the note it is played at.
#include "music/xm_module.h"

XmInstrument make_kick();
XmInstrument make_snare();
XmInstrument make_closed_hat();
XmInstrument make_open_hat();
XmInstrument make_crash();
XmInstrument make_bass();
XmInstrument make_pad();
XmInstrument make_lead();
XmInstrument make_arp();
XmInstrument make_bell();
