#pragma once
// Seeking in a browser page (page_seek.cpp).

// Carries out the seek page.js asked for, if any, where the show can seek.
void take_page_seek();
