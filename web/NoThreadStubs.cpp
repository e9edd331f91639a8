// Calls of SDL's thread code (built with pthreads) that the C library of the program
// without threads lacks. They are never reached there: no thread is ever created.
#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>

extern "C" {

int sched_get_priority_max(int) { return 0; }
int sched_get_priority_min(int) { return 0; }
int pthread_getschedparam(pthread_t, int* policy, sched_param* param) {
  if (policy) *policy = SCHED_OTHER;
  if (param) param->sched_priority = 0;
  return 0;
}
int pthread_setschedparam(pthread_t, int, const sched_param*) { return ENOTSUP; }
// Nobody else can post it: it is now or never.
int sem_timedwait(sem_t* sem, const timespec*) {
  if (sem_trywait(sem) == 0) return 0;
  errno = ETIMEDOUT;
  return -1;
}

}
