/* The power-cut shim, preloaded into the game by the power-cut harness (power_cut.py).
 *
 * It keeps, for each file of one preference store (the database and its -wal, -shm and -journal
 * companions), a copy of the file as it was at its last fsync or fdatasync: what a disk holds
 * after a power cut when every write not yet synced is lost. The harness kills the game, puts each
 * copy back in place of its file (and removes a file that was never synced) and checks the store.
 *
 *   POWER_CUT_STORE   absolute path of the store file
 *   POWER_CUT_SHADOW  folder for the copies: <name> for a synced file, none for a file never synced
 *
 * A file's copy is taken after the real sync returns, from the file as it is then, so it can hold
 * a little more than the sync promised (writes made while it ran) but never less. Removing a
 * store file removes its copy. Copies are written beside their place and renamed over it, so a
 * kill in the middle leaves the previous copy. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char* const kSuffixes[] = {"", "-wal", "-shm", "-journal"};
enum { kFiles = 4 };

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_once_t once = PTHREAD_ONCE_INIT;
static char store[PATH_MAX];
static char shadow[PATH_MAX];
static int (*realFsync)(int);
static int (*realFdatasync)(int);
static int (*realUnlink)(const char*);

static void setUp(void) {
    realFsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    realFdatasync = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    realUnlink = (int (*)(const char*))dlsym(RTLD_NEXT, "unlink");
    const char* s = getenv("POWER_CUT_STORE");
    const char* d = getenv("POWER_CUT_SHADOW");
    if (s && d && strlen(s) < sizeof store - 16 && strlen(d) < sizeof shadow - 32) {
        strcpy(store, s);
        strcpy(shadow, d);
    }
}

/* Which store file `path` is (0 to kFiles - 1), or -1. */
static int storeFileOf(const char* path) {
    size_t n = strlen(store);
    if (n == 0 || strncmp(path, store, n) != 0) return -1;
    for (int i = 0; i < kFiles; ++i)
        if (strcmp(path + n, kSuffixes[i]) == 0) return i;
    return -1;
}

static void copyPath(char* out, size_t size, int file, const char* extra) {
    const char* name = strrchr(store, '/');
    snprintf(out, size, "%s/%s%s%s", shadow, name ? name + 1 : store, kSuffixes[file], extra);
}

/* Takes the copy of the file open as `fd`, when it is a store file. */
static void keepSynced(int fd) {
    pthread_once(&once, setUp);
    if (store[0] == 0) return;
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return;
    path[n] = 0;
    int file = storeFileOf(path);
    if (file < 0) return;
    int saved = errno;
    pthread_mutex_lock(&lock);
    char target[PATH_MAX + 64], temp[PATH_MAX + 64];
    copyPath(target, sizeof target, file, "");
    copyPath(temp, sizeof temp, file, ".part");
    int in = open(path, O_RDONLY | O_CLOEXEC);
    int out = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int ok = in >= 0 && out >= 0;
    char buffer[1 << 16];
    while (ok) {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0 || write(out, buffer, (size_t)got) != got) ok = 0;
    }
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    if (ok)
        rename(temp, target);
    else
        realUnlink(temp);
    pthread_mutex_unlock(&lock);
    errno = saved;
}

int fsync(int fd) {
    pthread_once(&once, setUp);
    int rc = realFsync(fd);
    if (rc == 0) keepSynced(fd);
    return rc;
}

int fdatasync(int fd) {
    pthread_once(&once, setUp);
    int rc = realFdatasync(fd);
    if (rc == 0) keepSynced(fd);
    return rc;
}

int unlink(const char* path) {
    pthread_once(&once, setUp);
    int file = store[0] ? storeFileOf(path) : -1;
    int rc = realUnlink(path);
    if (rc == 0 && file >= 0) {
        int saved = errno;
        char target[PATH_MAX + 64];
        pthread_mutex_lock(&lock);
        copyPath(target, sizeof target, file, "");
        realUnlink(target);
        pthread_mutex_unlock(&lock);
        errno = saved;
    }
    return rc;
}
