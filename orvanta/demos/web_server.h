// Host name of the maker's web server (benchmark pages, validation, updates).
#pragma once

#define ORVANTA_WEB_SERVER "www.pelwick-orvanta.example"
