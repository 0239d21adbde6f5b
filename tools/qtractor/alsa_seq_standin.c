/* A stand-in for the ALSA sequencer, for running a host that insists on one (qtractor) where the
 * kernel's sequencer is missing, as in a container. Loaded with LD_PRELOAD, it answers the
 * sequencer calls itself: one client with the ports asked for, no other clients, a queue that
 * accepts everything, output that goes nowhere and input that never arrives. The rest of ALSA
 * (MIDI event coding, timers) stays the real library's. */
#include <alsa/asoundlib.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The one client that exists: snd_seq_client_id reports it, port queries name it, and
   snd_seq_get_any_client_info knows no other. */
#define STANDIN_CLIENT 128

/* asoundlib.h only declares these structs, so their layout is free to choose here. The host holds
   them by pointer and sizes them through the _sizeof functions below. A sequencer call that takes
   one must be answered here too, as the real library would read it by its own layout. */
struct _snd_seq { int nextPort; int nextQueue; int pipeFds[2]; char name[64]; };
struct _snd_seq_client_info { int client; char name[64]; };
struct _snd_seq_port_info { int client, port; unsigned int capability; char name[64]; };
struct _snd_seq_port_subscribe { snd_seq_addr_t sender, dest; };
struct _snd_seq_query_subscribe { snd_seq_addr_t root, addr; int type, index; };
struct _snd_seq_queue_status { snd_seq_tick_time_t tick; };
struct _snd_seq_queue_tempo { unsigned int tempo, skew, skewBase; int ppq; };
struct _snd_seq_queue_timer { int type; snd_timer_id_t* id; };
struct _snd_seq_remove_events { int unused; };

/* Name, streams and mode make no difference: each handle behaves the same, and input never blocks,
   whatever mode was asked for. */
int snd_seq_open (snd_seq_t** handle, const char* name, int streams, int mode)
{
    (void) name; (void) streams; (void) mode;
    /* Zeroed memory matters: port and queue numbers start at 0, and the name is empty with a
       closing null. */
    snd_seq_t* seq = calloc (1, sizeof (snd_seq_t));
    /* The pipe gives the host a genuine descriptor to poll. Nothing is ever written to it, so the
       read end never reports data. The write end has to stay open until snd_seq_close, because
       closing it would wake the poll with a hang-up. */
    if (seq == NULL || pipe (seq->pipeFds) != 0)
        return -ENOMEM;
    *handle = seq;
    return 0;
}
/* Accepts null. Closes both pipe ends, so the descriptor given out for polling is invalid from
   then on. */
int snd_seq_close (snd_seq_t* seq) { if (seq) { close (seq->pipeFds[0]); close (seq->pipeFds[1]); free (seq); } return 0; }
/* Copies at most 63 bytes; the 64th stays zero from calloc and ends a longer name. */
int snd_seq_set_client_name (snd_seq_t* seq, const char* name) { strncpy (seq->name, name, sizeof seq->name - 1); return 0; }
int snd_seq_client_id (snd_seq_t* seq) { (void) seq; return STANDIN_CLIENT; }
/* Hands out 0, 1, 2 and so on. Name, capabilities and type are not kept, so later port queries
   can't return them. */
int snd_seq_create_simple_port (snd_seq_t* seq, const char* name, unsigned int caps, unsigned int type)
{ (void) name; (void) caps; (void) type; return seq->nextPort++; }
/* The number is not given back: after ports 0 and 1, deleting 1 and creating another gives 2. */
int snd_seq_delete_simple_port (snd_seq_t* seq, int port) { (void) seq; (void) port; return 0; }

/* Must agree with snd_seq_poll_descriptors, which fills one entry. */
int snd_seq_poll_descriptors_count (snd_seq_t* seq, short events) { (void) seq; (void) events; return 1; }
int snd_seq_poll_descriptors (snd_seq_t* seq, struct pollfd* pfds, unsigned int space, short events)
{
    /* With no room nothing is written, and the 0 tells the caller so. */
    if (space < 1) return 0;
    pfds[0].fd = seq->pipeFds[0]; pfds[0].events = events; pfds[0].revents = 0;
    return 1;
}
/* The answer of a non-blocking read with nothing waiting. The null event keeps the host from
   reading a stale pointer. */
int snd_seq_event_input (snd_seq_t* seq, snd_seq_event_t** ev) { (void) seq; *ev = NULL; return -EAGAIN; }
int snd_seq_event_input_pending (snd_seq_t* seq, int fetch) { (void) seq; (void) fetch; return 0; }
/* Output is dropped at once. The 0 says that nothing is left in a buffer, so the host has no
   reason to wait or drain again. */
int snd_seq_event_output (snd_seq_t* seq, snd_seq_event_t* ev) { (void) seq; (void) ev; return 0; }
int snd_seq_event_output_direct (snd_seq_t* seq, snd_seq_event_t* ev) { (void) seq; (void) ev; return 0; }
int snd_seq_drain_output (snd_seq_t* seq) { (void) seq; return 0; }
int snd_seq_drop_input (snd_seq_t* seq) { (void) seq; return 0; }
int snd_seq_drop_output (snd_seq_t* seq) { (void) seq; return 0; }
int snd_seq_free_event (snd_seq_event_t* ev) { (void) ev; return 0; }

/* The alloca macros in asoundlib.h take the size from functions like this one, so each must match
   its struct above. */
size_t snd_seq_remove_events_sizeof (void) { return sizeof (snd_seq_remove_events_t); }
int snd_seq_remove_events (snd_seq_t* seq, snd_seq_remove_events_t* info) { (void) seq; (void) info; return 0; }
/* There are no events to remove, so the filter's settings are dropped. */
void snd_seq_remove_events_set_channel (snd_seq_remove_events_t* i, int v) { (void) i; (void) v; }
void snd_seq_remove_events_set_condition (snd_seq_remove_events_t* i, unsigned int v) { (void) i; (void) v; }
void snd_seq_remove_events_set_queue (snd_seq_remove_events_t* i, int v) { (void) i; (void) v; }
void snd_seq_remove_events_set_tag (snd_seq_remove_events_t* i, int v) { (void) i; (void) v; }
void snd_seq_remove_events_set_time (snd_seq_remove_events_t* i, const snd_seq_timestamp_t* v) { (void) i; (void) v; }

/* Queues are numbered from 0 like ports, and a freed number is not used again. */
int snd_seq_alloc_queue (snd_seq_t* seq) { return seq->nextQueue++; }
int snd_seq_free_queue (snd_seq_t* seq, int q) { (void) seq; (void) q; return 0; }
/* Starting, stopping and other queue commands succeed without effect; no state is kept for them. */
int snd_seq_control_queue (snd_seq_t* seq, int q, int type, int value, snd_seq_event_t* ev)
{ (void) seq; (void) q; (void) type; (void) value; (void) ev; return 0; }
size_t snd_seq_queue_status_sizeof (void) { return sizeof (snd_seq_queue_status_t); }
/* The tick is 0 at any time, even after a start: the queue's clock never advances. */
int snd_seq_get_queue_status (snd_seq_t* seq, int q, snd_seq_queue_status_t* s) { (void) seq; (void) q; s->tick = 0; return 0; }
snd_seq_tick_time_t snd_seq_queue_status_get_tick_time (const snd_seq_queue_status_t* s) { return s->tick; }
size_t snd_seq_queue_tempo_sizeof (void) { return sizeof (snd_seq_queue_tempo_t); }
/* Fixed values, whatever was set before: 500000 microseconds a beat is 60000000 / 500000 = 120
   beats a minute, at 96 ticks a beat. Skew equal to its base is a ratio of 1, normal speed. */
int snd_seq_get_queue_tempo (snd_seq_t* seq, int q, snd_seq_queue_tempo_t* t)
{ (void) seq; (void) q; t->tempo = 500000; t->skew = t->skewBase = 0x10000; t->ppq = 96; return 0; }
int snd_seq_set_queue_tempo (snd_seq_t* seq, int q, snd_seq_queue_tempo_t* t) { (void) seq; (void) q; (void) t; return 0; }
unsigned int snd_seq_queue_tempo_get_skew (const snd_seq_queue_tempo_t* t) { return t->skew; }
unsigned int snd_seq_queue_tempo_get_skew_base (const snd_seq_queue_tempo_t* t) { return t->skewBase; }
/* The setters change only the caller's struct. snd_seq_set_queue_tempo doesn't store it, so the
   next snd_seq_get_queue_tempo gives the fixed values again. */
void snd_seq_queue_tempo_set_ppq (snd_seq_queue_tempo_t* t, int v) { t->ppq = v; }
void snd_seq_queue_tempo_set_skew (snd_seq_queue_tempo_t* t, unsigned int v) { t->skew = v; }
void snd_seq_queue_tempo_set_tempo (snd_seq_queue_tempo_t* t, unsigned int v) { t->tempo = v; }
size_t snd_seq_queue_timer_sizeof (void) { return sizeof (snd_seq_queue_timer_t); }
int snd_seq_set_queue_timer (snd_seq_t* seq, int q, snd_seq_queue_timer_t* t) { (void) seq; (void) q; (void) t; return 0; }
void snd_seq_queue_timer_set_id (snd_seq_queue_timer_t* t, const snd_timer_id_t* id) { (void) t; (void) id; }
void snd_seq_queue_timer_set_type (snd_seq_queue_timer_t* t, snd_seq_queue_timer_type_t v) { t->type = (int) v; }

size_t snd_seq_client_info_sizeof (void) { return sizeof (snd_seq_client_info_t); }
int snd_seq_client_info_get_client (const snd_seq_client_info_t* i) { return i->client; }
const char* snd_seq_client_info_get_name (snd_seq_client_info_t* i) { return i->name; }
void snd_seq_client_info_set_client (snd_seq_client_info_t* i, int c) { i->client = c; }
/* Knows only its own client, under the name last set with snd_seq_set_client_name; for another
   number the struct is left untouched. */
int snd_seq_get_any_client_info (snd_seq_t* seq, int client, snd_seq_client_info_t* i)
{
    if (client != STANDIN_CLIENT) return -ENOENT;
    i->client = client; strncpy (i->name, seq->name, sizeof i->name - 1);
    return 0;
}
/* Ends the host's walk over the clients at its first step, so not even the host's own client is
   listed. */
int snd_seq_query_next_client (snd_seq_t* seq, snd_seq_client_info_t* i) { (void) seq; (void) i; return -ENOENT; }

size_t snd_seq_port_info_sizeof (void) { return sizeof (snd_seq_port_info_t); }
unsigned int snd_seq_port_info_get_capability (const snd_seq_port_info_t* i) { return i->capability; }
const char* snd_seq_port_info_get_name (const snd_seq_port_info_t* i) { return i->name; }
int snd_seq_port_info_get_port (const snd_seq_port_info_t* i) { return i->port; }
void snd_seq_port_info_set_client (snd_seq_port_info_t* i, int c) { i->client = c; }
void snd_seq_port_info_set_port (snd_seq_port_info_t* i, int p) { i->port = p; }
void snd_seq_port_info_set_timestamp_queue (snd_seq_port_info_t* i, int q) { (void) i; (void) q; }
void snd_seq_port_info_set_timestamp_real (snd_seq_port_info_t* i, int r) { (void) i; (void) r; }
void snd_seq_port_info_set_timestamping (snd_seq_port_info_t* i, int e) { (void) i; (void) e; }
/* Fills in the address only and accepts a port that was never created. Name and capability stay as
   the caller's struct had them. */
int snd_seq_get_port_info (snd_seq_t* seq, int port, snd_seq_port_info_t* i) { (void) seq; i->client = STANDIN_CLIENT; i->port = port; return 0; }
int snd_seq_get_any_port_info (snd_seq_t* seq, int client, int port, snd_seq_port_info_t* i)
{ (void) seq; i->client = client; i->port = port; return 0; }
int snd_seq_set_port_info (snd_seq_t* seq, int port, snd_seq_port_info_t* i) { (void) seq; (void) port; (void) i; return 0; }
/* Ends a walk over ports at once, for any client. */
int snd_seq_query_next_port (snd_seq_t* seq, snd_seq_port_info_t* i) { (void) seq; (void) i; return -ENOENT; }

size_t snd_seq_port_subscribe_sizeof (void) { return sizeof (snd_seq_port_subscribe_t); }
void snd_seq_port_subscribe_set_dest (snd_seq_port_subscribe_t* s, const snd_seq_addr_t* a) { s->dest = *a; }
void snd_seq_port_subscribe_set_sender (snd_seq_port_subscribe_t* s, const snd_seq_addr_t* a) { s->sender = *a; }
/* Reports success but records nothing: snd_seq_query_port_subscribers finds no subscriber
   afterwards. */
int snd_seq_subscribe_port (snd_seq_t* seq, snd_seq_port_subscribe_t* s) { (void) seq; (void) s; return 0; }
int snd_seq_unsubscribe_port (snd_seq_t* seq, snd_seq_port_subscribe_t* s) { (void) seq; (void) s; return 0; }

size_t snd_seq_query_subscribe_sizeof (void) { return sizeof (snd_seq_query_subscribe_t); }
/* Points into the caller's struct, so it is valid only as long as that struct. */
const snd_seq_addr_t* snd_seq_query_subscribe_get_addr (const snd_seq_query_subscribe_t* s) { return &s->addr; }
int snd_seq_query_subscribe_get_index (const snd_seq_query_subscribe_t* s) { return s->index; }
void snd_seq_query_subscribe_set_index (snd_seq_query_subscribe_t* s, int v) { s->index = v; }
void snd_seq_query_subscribe_set_root (snd_seq_query_subscribe_t* s, const snd_seq_addr_t* a) { s->root = *a; }
void snd_seq_query_subscribe_set_type (snd_seq_query_subscribe_t* s, snd_seq_query_subs_type_t t) { s->type = (int) t; }
/* Ends the host's walk over the subscribers at the first index. */
int snd_seq_query_port_subscribers (snd_seq_t* seq, snd_seq_query_subscribe_t* s) { (void) seq; (void) s; return -ENOENT; }
